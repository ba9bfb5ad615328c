#pragma once
// Lists of lines that load and save text files; TStringList keeps its own lines, a list box's items live in the box.
#include <vector>

#include "SysUtils.h"

class TStrings {
 public:
  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  // Raises "List index out of bounds (%d)" for an index that the list lacks.
  virtual AnsiString Get(int index) const = 0;
  virtual void Put(int index, const AnsiString& text) = 0;
  virtual void Insert(int index, const AnsiString& text) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  AnsiString operator[](int index) const { return Get(index); }
  int Add(const AnsiString& text);

  // Every line followed by CR LF.
  AnsiString Text() const;
  // CR LF, a lone CR or a lone LF ends a line; a NUL ends the text; text after the last line end is one more line.
  void SetText(std::string_view text);

  void LoadFromFile(const AnsiString& path);
  void SaveToFile(const AnsiString& path) const;
};

class TStringList : public TStrings {
 public:
  TStringList() = default;

  int Count() const override { return static_cast<int>(lines_.size()); }
  AnsiString Get(int index) const override;
  void Put(int index, const AnsiString& text) override;
  void Insert(int index, const AnsiString& text) override;
  void Delete(int index) override;
  void Clear() override { lines_.clear(); }

 private:
  std::vector<AnsiString> lines_;
};

// Splits text into lines by the reading rule of TStrings::SetText.
std::vector<AnsiString> SplitLines(std::string_view text);
