#pragma once
// Lists of a folder's subfolders and of its files.
#include "ListBox.h"

// The folder's subfolders, hidden ones ("." names) left out, in the locale's case-insensitive order.
class TDirectoryListBox : public TListBox {
 public:
  using TListBox::TListBox;
  AnsiString Directory;
  void Update();
};

// The folder's plain files whose names match one of the mask's patterns ("*.jpg;*gif"), without regard to case,
// sorted; hidden files left out. Reading a folder that does not exist raises EInOutError.
class TFileListBox : public TListBox {
 public:
  using TListBox::TListBox;
  AnsiString Directory;
  AnsiString Mask = "*.*";
  void Update();
  AnsiString FileName() const;  // the selected entry, or empty
};

// Pure steps behind the two lists.
std::vector<AnsiString> ListSubfolders(const AnsiString& folder);
std::vector<AnsiString> ListFiles(const AnsiString& folder, const AnsiString& mask);
bool MatchesMask(const AnsiString& name, const AnsiString& mask);
// The user locale's case-insensitive order.
bool LocaleLessIgnoreCase(const AnsiString& a, const AnsiString& b);
