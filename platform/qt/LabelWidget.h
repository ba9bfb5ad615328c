#pragma once
// The label's widget: plain text from the top left corner, and the room that text takes in the label's font.
#include <QLabel>

#include "../Controls.h"

class LabelWidget : public QLabel {
 public:
  LabelWidget();

  void SetAlignment(TAlignment alignment);
  // The height of the text wrapped at the given width.
  int WrappedHeight(int width) const;
  // The width and the height of the text on one line.
  int LineWidth() const;
  int LineHeight() const;
};
