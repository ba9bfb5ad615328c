#pragma once
// The edit box's widget: a change of text fires OnChange, and a key reaches OnKeyPress before the box acts on it. Text
// that comes in from outside (a paste by key, menu or middle button, a drop, an input method, a key's text) is taken
// up to its first line break or NUL: the box holds one line of the publication file, and no NUL.
#include <QClipboard>
#include <QLineEdit>

class TEdit;

class EditWidget : public QLineEdit {
 public:
  explicit EditWidget(TEdit* edit);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  void Paste(QClipboard::Mode mode);

  TEdit* edit_;
};
