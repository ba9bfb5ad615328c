/*
 * Wraps a frameless top-level Qt widget as a form that owns its controls. It is centred the first
 * time it is shown and raised each time. It moves either by position or by handing the move to the
 * desktop. A test hook, when set, answers move requests in place of the Wayland call.
 */
#include "Form.h"

#include "Application.h"
#include "qt/ControlImpl.h"
#include "qt/Desktop.h"
#include "qt/FormWidget.h"
#include "qt/QtBridge.h"

namespace {
TDesktopMoveHook desktopMoveHook;
}  // namespace

void SetDesktopMoveHook(TDesktopMoveHook hook) {
  desktopMoveHook = std::move(hook);
}

TForm::TForm() : TWinControl(std::make_unique<ControlImpl>(new FormWidget(this)), "Form") {
  QWidget* w = impl_->widget;
  w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  w->setAutoFillBackground(true);
  // Hidden until Show.
  w->hide();
}

TForm::~TForm() {
  // Controls go first, the newest first, while the window that holds their widgets still stands.
  while (!components_.empty()) components_.pop_back();
}

void TForm::SetClientSize(int width, int height) {
  // A fixed size keeps the window from being resized by the user or by layouts.
  impl_->widget->setFixedSize(width, height);
}

AnsiString TForm::Caption() const {
  return ToAnsi(impl_->widget->windowTitle());
}
void TForm::SetCaption(const AnsiString& caption) {
  impl_->widget->setWindowTitle(FromAnsi(caption));
}

void TForm::Show() {
  QWidget* w = impl_->widget;
  // Only the first show centres, so a window the user moved stays where it was when it is shown
  // again.
  if (!shownOnce_) {
    shownOnce_ = true;
    CentreOnScreen(w);
  }
  w->show();
  // Without a window manager the window would never take the keyboard.
  w->raise();
  w->activateWindow();
}

void TForm::Close() {
  // Without an application object every form is only hidden.
  if (Application && Application->IsMainForm(this))
    Application->Terminate();
  else
    impl_->widget->hide();
}

void TForm::MoveTo(int left, int top) {
  impl_->widget->move(left, top);
}
int TForm::ScreenLeft() const {
  return impl_->widget->x();
}
int TForm::ScreenTop() const {
  return impl_->widget->y();
}

bool TForm::StartDesktopMove() {
  if (desktopMoveHook) return desktopMoveHook(*this);
  return StartWaylandMove(impl_->widget);
}
