#pragma once
// A multi-line edit box. Its text lives in the box, paragraphs joined by CR LF; key presses reach OnKeyPress before
// the box acts on them.
#include "Controls.h"

class TMemo : public TWinControl {
 public:
  TMemo(TWinControl* parent, const AnsiString& name);

  // Paragraphs joined by CR LF, with no line end added after the last.
  AnsiString Text() const;
  // A CR LF, a lone CR or a lone LF each start a new paragraph; a NUL ends the text.
  void SetText(std::string_view text);
  void Clear() { SetText(""); }
  int ParagraphCount() const;             // an empty memo holds one empty paragraph
  AnsiString Paragraph(int index) const;  // raises "List index out of bounds (%d)"
  bool WordWrap() const;
  void SetWordWrap(bool wrap);
  void SetCtl3D(bool ctl3D);

  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnChange;

 protected:
  void ColorChanged() override;
};
