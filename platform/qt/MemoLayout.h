#pragma once
// The memo's paragraphs, laid out one at a time, each with a wrap of its own. A paragraph wraps at blanks and breaks
// inside a run without a blank only where the run is longer than a line; a paragraph that holds a run longer than
// LongRun breaks anywhere, because wrapping at blanks measures the rest of such a run again for each of its lines, a
// time that grows with the square of the run's length. A paragraph longer than LongRun keeps its shaped text between
// its layouts, so that drawing it (each blink of the caret) does not shape and analyse the whole paragraph again.
// The toolkit lays every paragraph out with the document's one option, so the option takes the paragraph's wrap just
// before the paragraph is laid out. Switching the memo's wrap lays each paragraph out once, when it is next measured.
#include <QPlainTextDocumentLayout>

class MemoLayout : public QPlainTextDocumentLayout {
 public:
  explicit MemoLayout(QTextDocument* document);

  // Far past any line's width.
  static constexpr qsizetype LongRun = 4096;

  QRectF blockBoundingRect(const QTextBlock& block) const override;
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

  // How many times a paragraph has been laid out.
  long LayoutsDone() const { return layouts_; }

 private:
  // Readies the paragraph's layout for the toolkit, which lays every paragraph out with the document's option.
  void BeforeLayout(const QTextBlock& block) const;

  mutable bool choosing_ = false;
  mutable long layouts_ = 0;
};
