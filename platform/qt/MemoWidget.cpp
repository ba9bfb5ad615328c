#include "MemoWidget.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include "../Memo.h"
#include "BoxInput.h"
#include "KeyPress.h"
#include "MemoLayout.h"

MemoWidget::MemoWidget(TMemo* memo) : memo_(memo) {
  auto* doc = new QTextDocument(this);
  doc->setDocumentLayout(new MemoLayout(doc));
  setDocument(doc);
  connect(this, &QPlainTextEdit::textChanged, [this] {
    if (memo_->OnChange) RunGuarded([this] { memo_->OnChange(memo_); });
  });
}

QString MemoWidget::Paragraphs() const {
  // Block by block: the document's plain text would turn every no-break space into a blank.
  const QTextDocument* doc = document();
  QString plain;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (block != doc->begin()) plain += u'\n';
    plain += block.text();
  }
  plain.replace(QChar::LineSeparator, u'\n');
  return plain;
}

int MemoWidget::ParagraphCount() const {
  return document()->blockCount();
}

QString MemoWidget::Paragraph(int index) const {
  return document()->findBlockByNumber(index).text();
}

void MemoWidget::keyPressEvent(QKeyEvent* e) {
  // The box takes no tabs; a Tab that found no other control to move to ends here.
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
    e->ignore();
    return;
  }
  if (FireKeyPress(memo_, memo_->OnKeyPress, e)) return;
  // Every line break is a paragraph break, whichever modifier came with Enter.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    insertPlainText("\n");
    return;
  }
  if (const auto typed = WithTypedText(*e, BeforeNul)) {
    QPlainTextEdit::keyPressEvent(typed.get());
    e->setAccepted(typed->isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void MemoWidget::inputMethodEvent(QInputMethodEvent* e) {
  if (const auto committed = WithCommittedText(*e, BeforeNul)) {
    QPlainTextEdit::inputMethodEvent(committed.get());
    e->setAccepted(committed->isAccepted());
    return;
  }
  QPlainTextEdit::inputMethodEvent(e);
}

// Every paste and drop comes through here.
void MemoWidget::insertFromMimeData(const QMimeData* source) {
  const QString text = source->text();
  const QString taken = BeforeNul(text);
  if (taken.size() == text.size()) return QPlainTextEdit::insertFromMimeData(source);
  if (taken.isEmpty()) {
    textCursor().removeSelectedText();  // an empty paste still replaces the selection, as a one-line box's does
    return;
  }
  QMimeData data;
  data.setText(taken);
  QPlainTextEdit::insertFromMimeData(&data);
}
