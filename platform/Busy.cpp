/*
 * Nested busy scopes share one process-wide state. The first TBusyWindow installs the input filter
 * and the last one to go removes it. KeepPainting handles waiting events at most once every 40 ms
 * and raises EAbort once the application has been told to end.
 */
#include "Busy.h"

#include <chrono>

#include "Application.h"
#include "qt/BusyInput.h"
#include "qt/ControlImpl.h"

namespace {

// Painting at this pace keeps the window well above ten frames a second without spending the transfer's time on it.
constexpr std::chrono::milliseconds kPaintInterval{40};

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
  // Only the outermost scope installs the filter, so nested scopes never install it twice; the
  // destructor mirrors this and removes it only when the count is back to 0.
  if (s.depth++ == 0) s.filter.Install();
}

TBusyWindow::~TBusyWindow() {
  BusyState& s = State();
  if (--s.depth == 0) s.filter.Remove();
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
  // The default lastPaint is the clock's epoch, so the first call paints. After that, calls at 0,
  // 10 and 45 ms paint at 0 and 45 only.
  if (ApplicationExists() && now - s.lastPaint >= kPaintInterval) {
    s.lastPaint = now;
    HandleWaitingEvents();
  }
  // This is checked on every call, not only on the ones that paint, so ending is seen as soon as
  // the next piece of work finishes.
  if (Ending()) Abort();
}
