#include "MemoLayout.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// A blank is where wrapping may break a line; a no-break space is none.
bool HasLongRun(QStringView text) {
  qsizetype run = 0;
  for (QChar c : text) {
    if (c.isSpace() && c != QChar::Nbsp)
      run = 0;
    else if (++run > MemoLayout::LongRun)
      return true;
  }
  return false;
}

}  // namespace

MemoLayout::MemoLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

QRectF MemoLayout::blockBoundingRect(const QTextBlock& block) const {
  if (block.isValid() && block.layout()->lineCount() == 0) BeforeLayout(block);
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void MemoLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  if (choosing_) return;  // only the option of the paragraph about to be laid out changed
  // A change within one paragraph is laid out at once; a wider one clears the paragraphs, laid out when measured.
  const QTextBlock first = document()->findBlock(from);
  if (first == document()->findBlock(qMax(0, from + charsRemoved + charsAdded - 1))) BeforeLayout(first);
  QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

void MemoLayout::BeforeLayout(const QTextBlock& block) const {
  if (!block.isValid()) return;
  ++layouts_;
  const QString text = block.text();
  block.layout()->setCacheEnabled(text.size() > LongRun);
  QTextDocument* doc = document();
  QTextOption option = doc->defaultTextOption();
  if (option.wrapMode() == QTextOption::NoWrap) return;
  const QTextOption::WrapMode mode =
      HasLongRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (option.wrapMode() == mode) return;
  option.setWrapMode(mode);
  const QScopedValueRollback<bool> choosing(choosing_, true);
  doc->setDefaultTextOption(option);
}
