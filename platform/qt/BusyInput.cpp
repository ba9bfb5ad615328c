/*
 * While installed on the application, DropInput swallows keyboard, mouse, wheel, touch, tablet,
 * drag and input-method events, except left-button presses and releases meant for closeWidget.
 * Such an event is tested at the window by the pointer's position over the close widget, and at
 * the widget by identity. pressed_ carries a press accepted at the window to its release, so that
 * a release away from the widget still gets through.
 */
#include "BusyInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::NativeGesture:
      return true;
    default:
      return false;
  }
}

}  // namespace

void DropInput::Install() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

void DropInput::Remove() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool DropInput::eventFilter(QObject* receiver, QEvent* event) {
  if (!IsInput(event->type())) return false;
  // Returning true stops delivery; only input for the close control passes.
  return !ForTheCloseControl(receiver, event);
}

bool DropInput::ForTheCloseControl(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  // Once closeWidget is deleted, the QPointer reads null and no input passes at all.
  if (!closeWidget || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  if (!receiver->isWindowType()) return receiver == closeWidget.data();
  const QPoint p = closeWidget->mapFromGlobal(mouse->globalPosition().toPoint());
  const bool over =
      receiver == closeWidget->window()->windowHandle() && closeWidget->isVisible() && closeWidget->rect().contains(p);
  if (type == QEvent::MouseButtonPress) {
    pressed_ = over;
    return over;
  }
  // The release goes where the press went, wherever the pointer is by then.
  const bool ours = over || pressed_;
  pressed_ = false;
  return ours;
}

bool ApplicationExists() {
  return QCoreApplication::instance() != nullptr;
}

void HandleWaitingEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}
