#pragma once
// A picture control: shows its bitmap at its top left, or stretched to fill it.
#include "Controls.h"

class TImage : public TControl {
 public:
  TImage(TWinControl* parent, const AnsiString& name);

  // The picture as a bitmap; changing it repaints the control.
  TBitmap& Picture() { return picture_; }
  const TBitmap& Picture() const { return picture_; }
  void SetStretch(bool stretch);
  bool Stretch() const { return stretch_; }

 private:
  TBitmap picture_;
  bool stretch_ = false;
};

// Draws source scaled into dest's rectangle r (nearest pixel).
void StretchDraw(TCanvas& dest, const TRect& r, const TBitmap& source);
