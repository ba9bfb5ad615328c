#pragma once
// The one seam for message boxes: the program shows a modal box; a test installs a hook that records the text.
#include <functional>

#include "SysUtils.h"

using TMessageBoxHook = std::function<void(const AnsiString& text)>;
void SetMessageBoxHook(TMessageBoxHook hook);
// The platform's default exception message box.
void ShowExceptionMessage(const AnsiString& text);
