#pragma once
// The busy window's toolkit side: the filter that drops input, and the handling of waiting events.
#include <QObject>
#include <QPointer>
#include <QWidget>

// Installed on the application while the window is busy; sees every event before its receiver does, at the window
// and again at the widget it is routed to.
class DropInput : public QObject {
 public:
  QPointer<QWidget> closeWidget;

  // Start and stop seeing the application's events; nothing happens without an application.
  void Install();
  void Remove();
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool ForTheCloseControl(QObject* receiver, QEvent* event);

  bool pressed_ = false;
};

bool ApplicationExists();
// Delivers the posted events and handles every event that waits.
void HandleWaitingEvents();
