/*
 * The brush and pen are held by value and returned as copies. Colours change only through the
 * setters, which repaint.
 */
#pragma once
// A filled rectangle with an outline.
#include "Controls.h"

class TShape : public TControl {
 public:
  TShape(TWinControl* parent, const AnsiString& name);

  TBrush Brush() const { return brush_; }
  TPen Pen() const { return pen_; }
  void SetBrushColor(TColor color);
  void SetPenColor(TColor color);
  void Paint(TCanvas& canvas) const;

 private:
  TBrush brush_;
  TPen pen_;
};
