#pragma once
// The picture control's widget. It draws only where the picture lies, so what is beneath shows around a picture
// smaller than the control.
#include <QWidget>

class TImage;

class ImageWidget : public QWidget {
 public:
  explicit ImageWidget(TImage* image) : image_(image) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TImage* image_;
};
