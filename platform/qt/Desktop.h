#pragma once
// The desktop around the window: the error box, the handler that opens an address, the screen, the desktop's own
// move of a window.
#include <QWidget>

#include "../SysUtils.h"

// A modal error box titled with the application's name, over the active window.
void ShowErrorBox(const AnsiString& text);
// Hands the address to the desktop's handler as one argument; nothing passes through a shell.
void OpenWithDesktop(const AnsiString& address);
void CentreOnScreen(QWidget* window);
// On Wayland, asks the desktop to move the window by the pointer; false elsewhere, or when the desktop declines.
bool StartWaylandMove(QWidget* window);
