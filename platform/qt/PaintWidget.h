#pragma once
// A widget whose look is drawn by plain code onto a bitmap of its size.
#include <QPainter>
#include <QWidget>
#include <functional>

#include "../Graphics.h"
#include "QtBridge.h"

class PaintWidget : public QWidget {
 public:
  std::function<void(TCanvas&)> painter;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!painter || width() <= 0 || height() <= 0) return;
    TBitmap surface;
    surface.SetSize(width(), height());
    painter(*surface.Canvas());
    QPainter p(this);
    p.drawImage(0, 0, WrapBitmap(surface));
  }
};
