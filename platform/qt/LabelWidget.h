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
  // Text that this word-wrapped label paints exactly as it paints the given text, with no more of it than shows: the
  // lines that begin below the label are left out, and of a word wider than the label, what lies well past its right
  // edge. The painting lays out the whole text at every repaint, which takes a second over a megabyte.
  QString ShownText(const QString& text) const;
};
