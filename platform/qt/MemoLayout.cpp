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
  QTextDocument* doc = document();
  if (from == 0 && charsRemoved == 0 && charsAdded == doc->characterCount()) {
    // The document's option or font changed (an edit never covers the last paragraph's end): the paragraphs are laid
    // out again when next measured, where the toolkit would lay a lone paragraph out at once and again when measured.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
      block.clearLayout();
      block.setLineCount(block.isVisible() ? 1 : 0);
    }
    emit update();
    return;
  }
  // A change within one paragraph is laid out at once; a wider one clears the paragraphs, laid out when measured.
  const QTextBlock first = doc->findBlock(from);
  if (first == doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1))) BeforeLayout(first);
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
