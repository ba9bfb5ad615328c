#pragma once
// The list box's widget: only the left button selects, and every change of selection by the user clicks the box.
#include <QListWidget>

class TListBox;

class ListWidget : public QListWidget {
 public:
  explicit ListWidget(TListBox* box) : box_(box) {}
  // Removes every entry; entries added later show from the list's start, not scrolled where the old ones were.
  void Empty();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TListBox* box_;
};
