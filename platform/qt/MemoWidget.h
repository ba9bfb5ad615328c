#pragma once
// The memo's widget: a change of text fires OnChange, a key reaches OnKeyPress before the box acts on it, and Enter
// always breaks the paragraph. Text that comes in from outside (a paste, a drop, an input method, a key's text) is
// taken up to its NUL, as a text the program sets is. Tab and Shift+Tab type nothing: they only move the focus.
// Each paragraph wraps on its own (MemoLayout).
#include <QPlainTextEdit>

class TMemo;

class MemoWidget : public QPlainTextEdit {
 public:
  explicit MemoWidget(TMemo* memo);

  // The whole text, one paragraph per line.
  void SetParagraphs(const QString& text) { setPlainText(text); }

  // The paragraphs joined by LF, each as typed.
  QString Paragraphs() const;
  int ParagraphCount() const;
  QString Paragraph(int index) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  TMemo* memo_;
};
