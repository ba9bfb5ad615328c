#pragma once
// The window's widget: a close request from the system (the task bar, a window manager) goes to the form's Close.
#include <QWidget>

class TForm;

class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm* form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  TForm* form_;
};
