#pragma once
// A page container without tabs: one page shown at a time.
#include "Controls.h"

class TPage : public TWinControl {
 public:
  TPage(TWinControl* notebook, const AnsiString& caption);
  AnsiString Caption() const { return caption_; }

 private:
  AnsiString caption_;
};

class TNotebook : public TWinControl {
 public:
  TNotebook(TWinControl* parent, const AnsiString& name);

  TPage* AddPage(const AnsiString& caption);
  TPage* Page(int index) const { return pages_.at(index).get(); }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int PageIndex() const { return index_; }
  // While the layout is built the index is only stored; then an index that is the current one or out of range
  // changes nothing; otherwise the new page is shown, the old one hidden, and OnPageChanged runs.
  void SetPageIndex(int index);
  // The layout is built: shows the stored page, firing nothing.
  void Loaded();
  void SetBounds(int left, int top, int width, int height) override;

  TNotifyEvent OnPageChanged;

 private:
  std::vector<std::unique_ptr<TPage>> pages_;
  int index_ = 0;
  bool loading_ = true;
};
