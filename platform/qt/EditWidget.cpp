/*
 * Every way text enters the one-line box passes through FirstLineBeforeNul, and OnChange and
 * OnKeyPress run under RunGuarded. A key reaches OnKeyPress before anything else. Paste by key, by
 * menu or by middle button all meet in Paste. A drop or an input-method commit is rebuilt with the
 * taken text only when taking changed it.
 */
#include "EditWidget.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include "../Edit.h"
#include "BoxInput.h"
#include "KeyPress.h"

EditWidget::EditWidget(TEdit* edit) : edit_(edit) {
  connect(this, &QLineEdit::textChanged, [this] {
    if (edit_->OnChange) RunGuarded([this] { edit_->OnChange(edit_); });
  });
}

void EditWidget::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString text = FirstLineBeforeNul(QGuiApplication::clipboard()->text(mode));
  // If the taken text is empty, a selection is still replaced, as pasting nothing would. With no
  // selection, nothing happens.
  if (!text.isEmpty() || hasSelectedText()) insert(text);
}

void EditWidget::keyPressEvent(QKeyEvent* e) {
  if (FireKeyPress(edit_, edit_->OnKeyPress, e)) return;
  if (e->matches(QKeySequence::Paste)) return Paste(QClipboard::Clipboard);
  if (const auto typed = WithTypedText(*e, FirstLineBeforeNul)) {
    QLineEdit::keyPressEvent(typed.get());
    e->setAccepted(typed->isAccepted());
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void EditWidget::mouseReleaseEvent(QMouseEvent* e) {
  // A middle-button paste is offered only where the clipboard has a selection mode. Deselecting
  // first makes the paste go in at the cursor instead of replacing the box's selected text.
  if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
    deselect();
    return Paste(QClipboard::Selection);
  }
  QLineEdit::mouseReleaseEvent(e);
}

void EditWidget::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  // The menu's paste is the keyboard's: the one action tied to the box's own paste is tied to ours instead.
  // Qt ties it by name or by pointer, depending on the version.
  for (QAction* action : menu->actions())
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
        disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
      connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
}

void EditWidget::dropEvent(QDropEvent* e) {
  const QString text = e->mimeData()->text();
  const QString taken = FirstLineBeforeNul(text);
  // Unchanged text uses the toolkit's own drop. Otherwise a copy of the event, carrying only the
  // taken text, is dropped, and its action and acceptance are copied back.
  if (taken.size() == text.size()) return QLineEdit::dropEvent(e);
  if (taken.isEmpty()) {  // nothing to drop
    e->ignore();
    return;
  }
  QMimeData data;
  data.setText(taken);
  QDropEvent drop(e->position(), e->possibleActions(), &data, e->buttons(), e->modifiers(), e->type());
  drop.setDropAction(e->dropAction());
  QLineEdit::dropEvent(&drop);
  e->setDropAction(drop.dropAction());
  e->setAccepted(drop.isAccepted());
}

void EditWidget::inputMethodEvent(QInputMethodEvent* e) {
  if (const auto committed = WithCommittedText(*e, FirstLineBeforeNul)) {
    QLineEdit::inputMethodEvent(committed.get());
    e->setAccepted(committed->isAccepted());
    return;
  }
  QLineEdit::inputMethodEvent(e);
}
