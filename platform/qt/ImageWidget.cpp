/*
 * Paints the picture at its own size at the top left. When stretched, the picture is first drawn
 * onto a bitmap the widget's size.
 */
#include "ImageWidget.h"

#include <QPainter>

#include "../Image.h"
#include "QtBridge.h"

void ImageWidget::paintEvent(QPaintEvent*) {
  const TBitmap& picture = image_->Picture();
  if (picture.Empty()) return;
  QPainter p(this);
  if (!image_->Stretch()) {
    p.drawImage(0, 0, WrapBitmap(picture));
    return;
  }
  TBitmap surface;
  surface.SetSize(width(), height());
  StretchDraw(*surface.Canvas(), Rect(0, 0, width(), height()), picture);
  p.drawImage(0, 0, WrapBitmap(surface));
}
