#pragma once
// The edit box's widget: a change of text fires OnChange, and a key reaches OnKeyPress before the box acts on it.
#include <QLineEdit>

class TEdit;

class EditWidget : public QLineEdit {
 public:
  explicit EditWidget(TEdit* edit);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TEdit* edit_;
};
