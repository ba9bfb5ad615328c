#pragma once
// A picture control: shows its bitmap at its top left, or stretched to fill it.
#include "Controls.h"

class TImage : public TControl {
 public:
  TImage(TWinControl* parent, const AnsiString& name);

  // The picture as a bitmap; changing it repaints the control.
  TBitmap& Picture() { return picture_; }
  const TBitmap& Picture() const { return picture_; }
  // The picture holder's load from a file, the kind chosen by the file's extension (LoadGraphicFile); the picture is
  // replaced only when the load succeeds, otherwise the error is raised and the control keeps what it showed.
  void LoadFromFile(const AnsiString& path);
  // Holds no picture (0 x 0) and draws nothing, so what lies behind the control shows through.
  void ClearPicture();
  void SetStretch(bool stretch);
  bool Stretch() const { return stretch_; }

 private:
  TBitmap picture_;
  bool stretch_ = false;
};

// Draws source scaled into dest's rectangle r (nearest pixel).
void StretchDraw(TCanvas& dest, const TRect& r, const TBitmap& source);
