#pragma once
// A horizontal progress bar without text; the progress stays within the range.
#include "Controls.h"

class TGauge : public TControl {
 public:
  TGauge(TWinControl* parent, const AnsiString& name);

  int MaxValue() const { return max_; }
  int Progress() const { return progress_; }
  void SetMaxValue(int value);
  void SetProgress(int value);
  void AddProgress(int value) { SetProgress(progress_ + value); }
  TColor ForeColor = clBlue;
  TColor BackColor = RGB(255, 128, 0);
  void Paint(TCanvas& canvas) const;

 private:
  int min_ = 0, max_ = 100, progress_ = 0;
};
