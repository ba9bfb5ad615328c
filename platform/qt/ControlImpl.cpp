/*
 * Turns the widget's mouse events into calls on the control: MouseDown, MouseMove and MouseUp get
 * the button, shift state and widget-local coordinates. A left release inside the widget after a
 * single left press also gives a Click. Each call runs under RunGuarded, and every mouse event is
 * consumed, so the widget itself never sees one.
 */
#include "ControlImpl.h"

#include <QMouseEvent>

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  // On a release, buttons no longer holds the button just released.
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
  // With tracking on, moves arrive even with no button held, so MouseMove fires on hover too.
  widget->setMouseTracking(true);
}

bool MouseEvents::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      // The second press of a double click is a press but starts no click: its release clicks nothing.
      if (e->button() == Qt::LeftButton) leftDown_ = event->type() == QEvent::MouseButtonPress;
      RunGuarded(
          [&] { control_->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      // For example, a left press at (5,5) dragged to (-3,5) and released there gives MouseUp but
      // no Click.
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
