#pragma once
// The one seam through which the program asks the desktop to open a document or an address; tests install a hook.
#include <functional>

#include "SysUtils.h"

using TShellOpenHook = std::function<void(const AnsiString& fileName, const AnsiString& params)>;
void SetShellOpenHook(TShellOpenHook hook);
// Opens fileName with the desktop's handler for it; the outcome is not reported.
void ShellOpen(const AnsiString& fileName, const AnsiString& params);
