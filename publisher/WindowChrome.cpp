// What a window without a border lacks: dragging by the background, the close button, the pressed look of the small
// push buttons, and the donation picture.
#include "Application.h"
#include "Shell.h"
#include "Unit1pub.h"

void TForm1::ImpMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  DragX = X;
  DragY = Y;
  // Where the desktop alone places windows, it moves this one until the release, and the moves below keep out of it.
  DragActive = !StartDesktopMove();
}

void TForm1::ImpMouseMove(TObject*, TShiftState, int X, int Y) {
  if (!DragActive) return;
  // The grabbed point stays under the pointer: the window follows by the pointer's offset from it.
  if (X != DragX) MoveTo(ScreenLeft() + X - DragX, ScreenTop());
  if (Y != DragY) MoveTo(ScreenLeft(), ScreenTop() + Y - DragY);
}

void TForm1::ImpMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  DragActive = false;
}

void TForm1::btFimMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  static_cast<TImage*>(Sender)->Picture() = bf1->Picture();
}

void TForm1::btFimMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  static_cast<TImage*>(Sender)->Picture() = bf0->Picture();
}

void TForm1::btFimClick(TObject*) {
  Sleep(200);
  if (Application) Application->Terminate();
}

void TForm1::btDoeClick(TObject*) {
  ShellOpen(DonationUrl, "");
}

void TForm1::ShellOpen(const AnsiString& FileName, const AnsiString& Params) {
  ::ShellOpen(FileName, Params);
}
