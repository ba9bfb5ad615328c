#pragma once
// A one-line edit box. Its text lives in the box; key presses reach OnKeyPress before the box acts on them.
#include "Controls.h"

class TEdit : public TWinControl {
 public:
  TEdit(TWinControl* parent, const AnsiString& name);

  AnsiString Text() const;
  // A NUL ends the text; fires OnChange when the text changes.
  void SetText(const AnsiString& text);
  void SetMaxLength(int length);  // 0: no limit
  void SetPasswordChar(char c);   // 0: text shown

  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnChange;

 protected:
  void ColorChanged() override;
};
