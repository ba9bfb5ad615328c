#include "ListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "../ListBox.h"

// Only the left button selects; the view would let the others move the selection without a click.
void ListWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return e->accept();
  QListWidget::mousePressEvent(e);
  if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint())) RunGuarded([this] { box_->Click(); });
}

void ListWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) QListWidget::mouseReleaseEvent(e);
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return e->accept();
  QListWidget::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint())) RunGuarded([this] { box_->DblClick(); });
}

void ListWidget::Empty() {
  clear();
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

namespace {

bool MovesInTheList(const QKeyEvent* e) {
  if (e->modifiers() & ~Qt::KeypadModifier) return false;
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ListWidget::keyPressEvent(QKeyEvent* e) {
  const bool selected = !selectedItems().isEmpty();
  const bool moves = MovesInTheList(e);
  // With no entry chosen, the keys start at the current entry, the first where there is none (a list filled again
  // that kept the focus): Down chooses it rather than the entry after it, and a key that stays on it (Home or Up on
  // the first) chooses it too.
  if (!selected && moves && currentRow() < 0 && count() > 0) setCurrentRow(0, QItemSelectionModel::NoUpdate);
  const int before = currentRow();
  if (!selected && before >= 0 && e->key() == Qt::Key_Down && moves) {
    setCurrentRow(before, QItemSelectionModel::ClearAndSelect);
    e->accept();
    return RunGuarded([this] { box_->Click(); });
  }
  QListWidget::keyPressEvent(e);
  if (!selected && moves && selectedItems().isEmpty() && currentRow() >= 0)
    setCurrentRow(currentRow(), QItemSelectionModel::ClearAndSelect);
  if (currentRow() != before || (!selected && !selectedItems().isEmpty())) RunGuarded([this] { box_->Click(); });
}
