/*
 * Maps key events to 8-bit characters and runs the key-press handler with them. The handler may
 * set the character to 0 to swallow the key.
 */
#include "KeyPress.h"

#include "QtBridge.h"

int TypedCharacter(const QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ctrl ? 10 : 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Tab:
      return -1;
    default:
      break;
  }
  if (ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return e->key() - Qt::Key_A + 1;
  const QString text = e->text();
  // Control characters and DEL in the key's text type nothing. Only the text's first character is
  // converted, and one with no 8-bit form arrives as '?'.
  if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127) return -1;
  const AnsiString a = ToAnsi(text.left(1));
  return static_cast<unsigned char>(a[0]);
}

bool FireKeyPress(TControl* control, const TKeyPressEvent& handler, const QKeyEvent* e) {
  const int c = TypedCharacter(e);
  if (c < 0 || !handler) return false;
  char key = static_cast<char>(c);
  bool thrown = true;
  RunGuarded([&] {
    handler(control, key);
    thrown = false;
  });
  // A handler that ended in an error has already acted; the key goes no further.
  return thrown || key == 0;
}
