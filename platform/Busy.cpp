#include "Busy.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <chrono>

#include "Application.h"
#include "qt/ControlImpl.h"

namespace {

// Painting at this pace keeps the window well above ten frames a second without spending the transfer's time on it.
constexpr std::chrono::milliseconds kPaintInterval{40};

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

// Installed on the application while the window is busy; sees every event before its receiver does, at the window
// and again at the widget it is routed to.
class DropInput : public QObject {
 public:
  QPointer<QWidget> closeWidget;

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsInput(event->type())) return false;
    return !ForTheCloseControl(receiver, event);
  }

 private:
  bool ForTheCloseControl(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!closeWidget || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (!receiver->isWindowType()) return receiver == closeWidget.data();
    const QPoint p = closeWidget->mapFromGlobal(mouse->globalPosition().toPoint());
    const bool over = receiver == closeWidget->window()->windowHandle() && closeWidget->isVisible() &&
                      closeWidget->rect().contains(p);
    if (type == QEvent::MouseButtonPress) {
      pressed_ = over;
      return over;
    }
    // The release goes where the press went, wherever the pointer is by then.
    const bool ours = over || pressed_;
    pressed_ = false;
    return ours;
  }

  bool pressed_ = false;
};

struct BusyState {
  int depth = 0;
  DropInput filter;
  std::chrono::steady_clock::time_point lastPaint;
};

BusyState& State() {
  static BusyState state;
  return state;
}

bool Ending() {
  return Application && Application->Terminated();
}

}  // namespace

TBusyWindow::TBusyWindow() {
  BusyState& s = State();
  if (s.depth++ == 0 && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(&s.filter);
}

TBusyWindow::~TBusyWindow() {
  BusyState& s = State();
  if (--s.depth == 0 && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&s.filter);
}

void TBusyWindow::SetCloseControl(TControl* control) {
  State().filter.closeWidget = control ? control->Impl().widget.data() : nullptr;
}

bool TBusyWindow::Active() {
  return State().depth > 0;
}

void KeepPainting() {
  BusyState& s = State();
  const auto now = std::chrono::steady_clock::now();
  if (QCoreApplication::instance() && now - s.lastPaint >= kPaintInterval) {
    s.lastPaint = now;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  if (Ending()) Abort();
}
