#include "Controls.h"

#include <QMouseEvent>
#include <algorithm>

#include "Dialogs.h"
#include "qt/ControlImpl.h"
#include "qt/QtBridge.h"

TControl::TControl(std::unique_ptr<ControlImpl> impl, const AnsiString& name) : impl_(std::move(impl)) {
  impl_->widget->setObjectName(FromAnsi(name));
  impl_->widget->setAttribute(Qt::WA_DeleteOnClose, false);
}

TControl::~TControl() {
  if (parent_) std::erase(parent_->children_, this);
}

AnsiString TControl::Name() const {
  return ToAnsi(impl_->widget->objectName());
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  // A control is visible unless hidden; a widget that had no parent yet counts as hidden to the toolkit.
  const bool hidden = impl_->widget->parentWidget() && impl_->widget->isHidden();
  impl_->widget->setParent(parent ? parent->Impl().widget.data() : nullptr);
  if (parent) parent->children_.push_back(this);
  impl_->widget->setHidden(hidden);
}

int TControl::Left() const {
  return impl_->widget->x();
}
int TControl::Top() const {
  return impl_->widget->y();
}
int TControl::Width() const {
  return impl_->widget->width();
}
int TControl::Height() const {
  return impl_->widget->height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  impl_->widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

bool TControl::Visible() const {
  return !impl_->widget->isHidden();
}
void TControl::SetVisible(bool visible) {
  impl_->widget->setHidden(!visible);
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  impl_->widget->setCursor(ToQtCursor(cursor));
}

void TControl::SetColor(TColor color) {
  color_ = color;
  ColorChanged();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  FontChanged();
}

void TControl::SetFontColor(TColor color) {
  font_.Color = color;
  FontChanged();
}

void TControl::FontChanged() {
  impl_->widget->setFont(ToQFont(font_));
  QPalette pal = impl_->widget->palette();
  pal.setColor(QPalette::WindowText, ToQColor(font_.Color));
  pal.setColor(QPalette::Text, ToQColor(font_.Color));
  impl_->widget->setPalette(pal);
  impl_->widget->update();
}

void TControl::ColorChanged() {
  QPalette pal = impl_->widget->palette();
  pal.setColor(QPalette::Window, ToQColor(color_));
  pal.setColor(QPalette::Base, ToQColor(color_));
  impl_->widget->setPalette(pal);
  impl_->widget->update();
}

void TControl::Repaint() {
  impl_->widget->repaint();
}
void TControl::SetFocus() {
  impl_->widget->setFocus(Qt::OtherFocusReason);
}
bool TControl::Focused() const {
  return impl_->widget->hasFocus();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TControl::Click() {
  if (OnClick) OnClick(this);
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EAbort&) {
    // Silent by design: the program is ending, or the handler chose to stop.
  } catch (const std::exception& e) {
    ShowExceptionMessage(e.what());
  }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

namespace {

TMouseButton ButtonOf(Qt::MouseButton b) {
  return b == Qt::RightButton    ? TMouseButton::mbRight
         : b == Qt::MiddleButton ? TMouseButton::mbMiddle
                                 : TMouseButton::mbLeft;
}

}  // namespace

MouseEvents::MouseEvents(TControl* control, QWidget* widget) : QObject(widget), control_(control) {
  widget->installEventFilter(this);
  widget->setMouseTracking(true);
}

bool MouseEvents::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      if (e->button() == Qt::LeftButton) leftDown_ = true;
      RunGuarded(
          [&] { control_->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      const bool click = e->button() == Qt::LeftButton && leftDown_ && widget->rect().contains(p);
      if (e->button() == Qt::LeftButton) leftDown_ = false;
      RunGuarded([&] {
        if (click) control_->Click();
        control_->MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
      });
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      RunGuarded([&] { control_->MouseMove(ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
      return true;
    }
    default:
      return false;
  }
}
