#pragma once
// The toolkit side of a control: its widget, and the event filter that turns mouse input into the control's events.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "../Controls.h"

struct ControlImpl {
  explicit ControlImpl(QWidget* w) : widget(w) {}
  virtual ~ControlImpl() { delete widget.data(); }
  QPointer<QWidget> widget;
};

// Mouse press and release for every button; a click for the left button only, released over the control, before
// the release event. A double click is one click: its second press and release give no other.
class MouseEvents : public QObject {
 public:
  MouseEvents(TControl* control, QWidget* widget);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TControl* control_;
  bool leftDown_ = false;
};

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
