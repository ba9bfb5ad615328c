#include "MemoWidget.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include "../Memo.h"
#include "BoxInput.h"
#include "KeyPress.h"

namespace {

// A blank is where wrapping may break a line; a no-break space is none.
bool HasLongRun(QStringView text) {
  qsizetype run = 0;
  for (QChar c : text) {
    if (c.isSpace() && c != QChar::Nbsp)
      run = 0;
    else if (++run > MemoWidget::LongRun)
      return true;
  }
  return false;
}

}  // namespace

MemoWidget::MemoWidget(TMemo* memo) : memo_(memo) {
  connect(this, &QPlainTextEdit::textChanged, [this] {
    if (memo_->OnChange) RunGuarded([this] { memo_->OnChange(memo_); });
  });
  connect(document(), &QTextDocument::contentsChange,
          [this](int from, int, int charsAdded) { FitWrap(from, charsAdded); });
}

void MemoWidget::SetParagraphs(const QString& text) {
  // Breaking anywhere is quick for any text: it comes before a text that needs it, and the change itself brings
  // wrapping at blanks back only once the old text has gone.
  if (HasLongRun(text)) SetBreakAnywhere(true);
  setPlainText(text);
}

void MemoWidget::FitWrap(int from, int charsAdded) {
  const QTextDocument* doc = document();
  const QTextBlock last = doc->findBlock(from + charsAdded);
  bool longRun = false;
  for (QTextBlock block = doc->findBlock(from); block.isValid() && !longRun; block = block.next()) {
    longRun = HasLongRun(block.text());
    if (block == last) break;
  }
  if (!longRun && wordWrapMode() == QTextOption::WrapAnywhere) {
    for (QTextBlock block = doc->begin(); block.isValid() && !longRun; block = block.next())
      longRun = HasLongRun(block.text());
  }
  SetBreakAnywhere(longRun);
}

void MemoWidget::SetBreakAnywhere(bool anywhere) {
  const QTextOption::WrapMode mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (wordWrapMode() != mode) setWordWrapMode(mode);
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
