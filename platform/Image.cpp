/*
 * Ties the picture control's bitmap to its widget: each change of the bitmap repaints the widget.
 * StretchDraw scales a bitmap into a canvas rectangle by nearest pixel.
 */
#include "Image.h"

#include "PictureFile.h"
#include "qt/ControlImpl.h"
#include "qt/ImageWidget.h"

TImage::TImage(TWinControl* parent, const AnsiString& name)
    : TControl(std::make_unique<ControlImpl>(new ImageWidget(this)), name) {
  picture_.OnChange = [this] { impl_->widget->update(); };
  new MouseEvents(this, impl_->widget);
  SetParent(parent);
}

void TImage::LoadFromFile(const AnsiString& path) {
  // The file is fully loaded before the assignment, so a failing load leaves picture_ unchanged.
  picture_ = LoadGraphicFile(path);
}

void TImage::ClearPicture() {
  picture_.SetSize(0, 0);
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  impl_->widget->update();
}

void StretchDraw(TCanvas& dest, const TRect& r, const TBitmap& source) {
  TBitmap& d = dest.Bitmap();
  const int w = r.Width(), h = r.Height();
  if (source.Empty() || w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    const int dy = r.Top + y;
    // Rows and columns outside the destination are skipped, so r may reach past the bitmap.
    if (dy < 0 || dy >= d.Height()) continue;
    // Source row is y * sourceHeight / h in 64 bits; for example, a 4-row source drawn 8 rows high
    // uses rows 0,0,1,1,2,2,3,3.
    const uint8_t* srow = source.ScanLine(static_cast<int>(static_cast<long long>(y) * source.Height() / h));
    uint8_t* drow = d.ScanLine(dy);
    for (int x = 0; x < w; ++x) {
      const int dx = r.Left + x;
      if (dx < 0 || dx >= d.Width()) continue;
      const uint8_t* s = srow + static_cast<long long>(x) * source.Width() / w * 3;
      drow[dx * 3] = s[0];
      drow[dx * 3 + 1] = s[1];
      drow[dx * 3 + 2] = s[2];
    }
  }
  // Signals the change once, after the whole draw, rather than per pixel.
  d.Changed();
}
