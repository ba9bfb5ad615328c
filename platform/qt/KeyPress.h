#pragma once
// Turns a key event into the character that a key press types, as the platform's key-press event passes it.
#include <QKeyEvent>

#include "../Controls.h"

// The 8-bit character typed (Enter 13, Ctrl+Enter 10, Backspace 8, Ctrl+letter its control code), or -1 for a key
// that types none (Delete, the arrows, a lone modifier).
int TypedCharacter(const QKeyEvent* e);

// Runs OnKeyPress for the key under the exception guard; true when the handler consumed the key.
bool FireKeyPress(TControl* control, const TKeyPressEvent& handler, const QKeyEvent* e);
