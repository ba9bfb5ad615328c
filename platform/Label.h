#pragma once
// A text label: sized to its text or of a fixed size, word-wrapped or on one line, transparent or opaque.
#include "Controls.h"

class TLabel : public TControl {
 public:
  TLabel(TWinControl* parent, const AnsiString& name);

  AnsiString Caption() const;
  void SetCaption(const AnsiString& caption);
  // Sized to the text; a right-aligned label keeps its right edge.
  void SetAutoSize(bool autoSize);
  void SetWordWrap(bool wordWrap);
  void SetAlignment(TAlignment alignment);
  void SetTransparent(bool transparent);

 protected:
  void FontChanged() override;
  void ColorChanged() override;

 private:
  void AdjustBounds();
  bool autoSize_ = true, wordWrap_ = false, transparent_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
};
