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

void ListWidget::keyPressEvent(QKeyEvent* e) {
  const int before = currentRow();
  const bool selected = !selectedItems().isEmpty();
  // With no entry chosen, the current one (the first, once the list has the focus) is only where the keys start: Down
  // chooses it rather than the entry after it.
  if (!selected && before >= 0 && e->key() == Qt::Key_Down && !(e->modifiers() & ~Qt::KeypadModifier)) {
    setCurrentRow(before, QItemSelectionModel::ClearAndSelect);
    e->accept();
    return RunGuarded([this] { box_->Click(); });
  }
  QListWidget::keyPressEvent(e);
  if (currentRow() != before || (!selected && !selectedItems().isEmpty())) RunGuarded([this] { box_->Click(); });
}
