#pragma once
// A list box: its entries live in the box. The user's every change of selection, with the mouse or the arrow keys,
// fires OnClick (a click on the selected entry too); setting ItemIndex from code fires nothing. A list filled anew
// shows its start with no entry selected, and the first Down selects the first entry.
#include "Controls.h"
#include "Strings.h"

class TListBox;

// The entries of a list box, read from and written to the box itself.
class TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TListBox& box) : box_(box) {}
  int Count() const override;
  AnsiString Get(int index) const override;
  // Replacing the entry just after the last one appends it; any other missing index cannot be inserted.
  void Put(int index, const AnsiString& text) override;
  void Insert(int index, const AnsiString& text) override;
  void Delete(int index) override;
  void Clear() override;

 private:
  TListBox& box_;
};

class TListBox : public TWinControl {
 public:
  TListBox(TWinControl* parent, const AnsiString& name);
  ~TListBox() override;

  TStrings& Items() { return items_; }
  const TStrings& Items() const { return items_; }
  int ItemIndex() const;
  void SetItemIndex(int index);
  // Entries run down the first column and then down the next; 0 is a single column.
  void SetColumns(int columns);
  void SetItemHeight(int height);
  void SetCtl3D(bool ctl3D);

  TNotifyEvent OnDblClick;
  virtual void DblClick();

 private:
  TListBoxStrings items_;
  int columns_ = 0, itemHeight_ = 16;
  void ApplyGrid();
};
