/*
 * Draws the control from its own brush and pen. The widget's paint callback fills and outlines a
 * rectangle over the whole control, and each colour setter asks for a repaint.
 */
#include "Shape.h"

#include "qt/ControlImpl.h"
#include "qt/PaintWidget.h"

TShape::TShape(TWinControl* parent, const AnsiString& name)
    : TControl(std::make_unique<ControlImpl>(new PaintWidget), name) {
  static_cast<PaintWidget*>(impl_->widget.data())->painter = [this](TCanvas& c) { Paint(c); };
  // This does not leak: the filter takes the widget as its Qt parent and is deleted with it.
  new MouseEvents(this, impl_->widget);
  SetParent(parent);
}

void TShape::SetBrushColor(TColor color) {
  brush_.Color = color;
  impl_->widget->update();
}

void TShape::SetPenColor(TColor color) {
  pen_.Color = color;
  impl_->widget->update();
}

void TShape::Paint(TCanvas& canvas) const {
  canvas.Brush = brush_;
  canvas.Pen = pen_;
  canvas.Rectangle(0, 0, Width(), Height());
}
