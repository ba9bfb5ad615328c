#pragma once
// The memo's widget: a change of text fires OnChange, a key reaches OnKeyPress before the box acts on it, and Enter
// always breaks the paragraph. Text that comes in from outside (a paste, a drop, an input method, a key's text) is
// taken up to its NUL, as a text the program sets is. Lines wrap at blanks; while the text holds a run without a
// blank longer than LongRun, lines break anywhere instead.
#include <QPlainTextEdit>

class TMemo;

class MemoWidget : public QPlainTextEdit {
 public:
  explicit MemoWidget(TMemo* memo);

  // Far past any line's width, so that wrapping at blanks would break such a run anywhere too; but it measures the
  // rest of the run again for each line of it, a time that grows with the square of the run's length.
  static constexpr qsizetype LongRun = 4096;

  // The whole text, one paragraph per line; a long run breaks lines anywhere from the start.
  void SetParagraphs(const QString& text);

  // The paragraphs joined by LF, each as typed.
  QString Paragraphs() const;
  int ParagraphCount() const;
  QString Paragraph(int index) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Chooses the wrap after a change: a new long run can only lie in the paragraphs that took new text; when they
  // hold none, a memo that breaks lines anywhere looks through the whole text, as the change may have ended the
  // only long run (a few milliseconds for a mebibyte).
  void FitWrap(int from, int charsAdded);
  void SetBreakAnywhere(bool anywhere);

  TMemo* memo_;
};
