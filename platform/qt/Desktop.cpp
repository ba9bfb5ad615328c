/*
 * Thin calls from the program into the desktop through the toolkit: an error box, opening an
 * address with its handler, centring a window on the primary screen, and the Wayland-only system
 * move.
 */
#include "Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "PlatformChoice.h"
#include "QtBridge.h"

void ShowErrorBox(const AnsiString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), FromAnsi(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void OpenWithDesktop(const AnsiString& address) {
  QDesktopServices::openUrl(QUrl::fromUserInput(FromAnsi(address)));
}

void CentreOnScreen(QWidget* window) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // This centres on the whole primary screen, not its available area: a 400-wide window on a
    // 1920-wide screen at x 0 lands at x 760.
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
  }
}

bool StartWaylandMove(QWidget* window) {
  QWindow* handle = window->windowHandle();
  return handle && IsWaylandPlatform(QGuiApplication::platformName().toStdString()) && handle->startSystemMove();
}
