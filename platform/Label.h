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
  // What to give a word-wrapped label of fixed size so that it paints what the given text paints, with no more of the
  // text than shows in it; any other label takes the text whole.
  AnsiString ShownPart(const AnsiString& text) const;

 protected:
  void FontChanged() override;
  void ColorChanged() override;

 private:
  void AdjustBounds();
  bool autoSize_ = true, wordWrap_ = false, transparent_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
};
