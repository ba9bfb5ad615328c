/*
 * Draws a progress bar by painting the back colour over the whole widget and the fore colour over
 * the filled share, repainting whenever the progress is set.
 */
#include "Gauge.h"

#include <algorithm>

#include "qt/ControlImpl.h"
#include "qt/PaintWidget.h"

TGauge::TGauge(TWinControl* parent, const AnsiString& name)
    : TControl(std::make_unique<ControlImpl>(new PaintWidget), name) {
  static_cast<PaintWidget*>(impl_->widget.data())->painter = [this](TCanvas& c) { Paint(c); };
  SetParent(parent);
}

void TGauge::SetMaxValue(int value) {
  // Setting the progress again clamps it into the new range.
  max_ = std::max(value, min_);
  SetProgress(progress_);
}

void TGauge::SetProgress(int value) {
  progress_ = std::clamp(value, min_, max_);
  impl_->widget->update();
}

void TGauge::Paint(TCanvas& canvas) const {
  const int w = Width(), h = Height();
  // Computed in 64 bits against overflow: a width of 200 at 30 of 0..100 fills 60 pixels; an empty
  // range fills none.
  const int filled = max_ > min_ ? static_cast<int>(static_cast<long long>(w) * (progress_ - min_) / (max_ - min_)) : 0;
  canvas.Brush.Color = BackColor;
  canvas.FillRect(Rect(0, 0, w, h));
  canvas.Brush.Color = ForeColor;
  canvas.FillRect(Rect(0, 0, filled, h));
}
