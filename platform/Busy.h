#pragma once
// The window while a request or a copy runs: it keeps painting, takes no other input, and its close control still
// ends the program.
#include "Controls.h"

// While one lives, input that reaches the window is dropped, not queued: paint and expose still go through, and so
// does a left press and release on the close control, whose click ends the program. Scopes nest.
class TBusyWindow {
 public:
  TBusyWindow();
  ~TBusyWindow();
  TBusyWindow(const TBusyWindow&) = delete;
  TBusyWindow& operator=(const TBusyWindow&) = delete;

  // The one control that takes a left click while the window is busy.
  static void SetCloseControl(TControl* control);
  static bool Active();
};

// Called by the platform's long operations between their pieces, and at least ten times a second: paints what waits
// (often enough, not at every call) and raises EAbort once the application has been told to end.
void KeepPainting();
