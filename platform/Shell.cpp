/*
 * ShellOpen goes to the installed hook when one is set, and otherwise to the desktop. Only the
 * hook receives params.
 */
#include "Shell.h"

#include "qt/Desktop.h"

namespace {
TShellOpenHook& Hook() {
  static TShellOpenHook hook;
  return hook;
}
}  // namespace

void SetShellOpenHook(TShellOpenHook hook) {
  Hook() = std::move(hook);
}

void ShellOpen(const AnsiString& fileName, const AnsiString& params) {
  if (Hook()) return Hook()(fileName, params);
  OpenWithDesktop(fileName);
}
