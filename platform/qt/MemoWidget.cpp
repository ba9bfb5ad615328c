#include "MemoWidget.h"

#include <QTextBlock>
#include <QTextDocument>

#include "../Memo.h"
#include "KeyPress.h"

MemoWidget::MemoWidget(TMemo* memo) : memo_(memo) {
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
  if (FireKeyPress(memo_, memo_->OnKeyPress, e)) return;
  // Every line break is a paragraph break, whichever modifier came with Enter.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    insertPlainText("\n");
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}
