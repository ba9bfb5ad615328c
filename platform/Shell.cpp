#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

#include "qt/QtBridge.h"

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
  // The desktop's handler gets the address as one argument; nothing passes through a shell.
  QDesktopServices::openUrl(QUrl::fromUserInput(FromAnsi(fileName)));
}
