/*
 * The entries are kept only in the ListWidget: TListBoxStrings reads and writes the widget's items
 * directly and holds no copy. The constructor sets single selection and uniform item sizes, and
 * ApplyGrid switches the widget between a single column and a wrapped grid of columns_ columns.
 */
#include "ListBox.h"

#include "qt/ControlImpl.h"
#include "qt/ListWidget.h"
#include "qt/QtBridge.h"

namespace {

ListWidget* Widget(const TListBox& box) {
  return static_cast<ListWidget*>(box.Impl().widget.data());
}

}  // namespace

int TListBoxStrings::Count() const {
  return Widget(box_)->count();
}

AnsiString TListBoxStrings::Get(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return ToAnsi(Widget(box_)->item(index)->text());
}

void TListBoxStrings::Put(int index, const AnsiString& text) {
  // An index one past the last entry appends the text; any other index outside the list raises the
  // insert error.
  if (index == Count()) return Insert(index, text);
  if (index < 0 || index > Count()) RaiseInsertLineError();
  Widget(box_)->item(index)->setText(FromAnsi(text));
}

void TListBoxStrings::Insert(int index, const AnsiString& text) {
  if (index < 0 || index > Count()) RaiseInsertLineError();
  Widget(box_)->insertItem(index, FromAnsi(text));
}

void TListBoxStrings::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  // takeItem removes the item and hands it to the caller, so deleting it is what frees it.
  delete Widget(box_)->takeItem(index);
}

void TListBoxStrings::Clear() {
  Widget(box_)->Empty();
}

TListBox::TListBox(TWinControl* parent, const AnsiString& name)
    : TWinControl(std::make_unique<ControlImpl>(new ListWidget(this)), name), items_(*this) {
  QListWidget* w = Widget(*this);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->setUniformItemSizes(true);
  w->setTextElideMode(Qt::ElideNone);
  SetParent(parent);
  SetColor(clWindow);
  SetFont(Font());
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const {
  const QListWidget* w = Widget(*this);
  // A current row with nothing selected still counts as no selection, so the result is -1.
  return w->selectedItems().isEmpty() ? -1 : w->currentRow();
}

void TListBox::SetItemIndex(int index) {
  QListWidget* w = Widget(*this);
  // Blocks the widget's signals for this call, so setting the index from code fires no OnClick.
  const QSignalBlocker block(w);
  if (index < 0 || index >= w->count()) {
    // Clears both the selection and the current row, so ItemIndex gives -1 afterwards.
    w->clearSelection();
    w->setCurrentRow(-1);
  } else {
    w->setCurrentRow(index);
  }
}

void TListBox::SetColumns(int columns) {
  columns_ = columns;
  ApplyGrid();
}

void TListBox::SetItemHeight(int height) {
  itemHeight_ = height;
  ApplyGrid();
}

void TListBox::ApplyGrid() {
  QListWidget* w = Widget(*this);
  // A value of 0 or below selects the single column.
  if (columns_ > 0) {
    w->setFlow(QListView::TopToBottom);
    w->setWrapping(true);
    w->setResizeMode(QListView::Adjust);
    // Each column gets an equal share of the width less 2: a width of 202 with 2 columns gives
    // cells 100 wide and itemHeight_ high.
    w->setGridSize(QSize((Width() - 2) / columns_, itemHeight_));
  } else {
    w->setFlow(QListView::TopToBottom);
    w->setWrapping(false);
    w->setGridSize(QSize());
  }
  // The item height goes through the style sheet in both branches, so each layout uses
  // itemHeight_.
  w->setStyleSheet(QString("QListWidget::item { height: %1px; padding-left: 2px; }").arg(itemHeight_));
}

void TListBox::SetCtl3D(bool ctl3D) {
  static_cast<QFrame*>(Widget(*this))->setFrameShape(ctl3D ? QFrame::StyledPanel : QFrame::Box);
}

void TListBox::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
