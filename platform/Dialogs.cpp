/*
 * Sends exception text to the installed hook when one is set, otherwise to the platform's error
 * box.
 */
#include "Dialogs.h"

#include "qt/Desktop.h"

namespace {
TMessageBoxHook& Hook() {
  static TMessageBoxHook hook;
  return hook;
}
}  // namespace

void SetMessageBoxHook(TMessageBoxHook hook) {
  Hook() = std::move(hook);
}

void ShowExceptionMessage(const AnsiString& text) {
  if (Hook()) return Hook()(text);
  ShowErrorBox(text);
}
