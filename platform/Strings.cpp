/*
 * The shared list operations are built from the few virtual ones. Add inserts at Count(), SetText
 * clears the list and adds each line that SplitLines finds, and the file methods pass whole files
 * through Text and SetText. TStringList checks every index against its vector before touching it.
 */
#include "Strings.h"

std::vector<AnsiString> SplitLines(std::string_view text) {
  text = TextBeforeNul(text);
  std::vector<AnsiString> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // A CR followed directly by LF is one line end, so the LF is skipped rather than ending an
    // empty line. For example, "a\r\nb" gives "a","b", while "a\n\rb" gives "a","","b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A trailing line end adds no empty line: "a\r\n" gives only "a".
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

int TStrings::Add(const AnsiString& text) {
  int index = Count();
  Insert(index, text);
  return index;
}

AnsiString TStrings::Text() const {
  AnsiString text;
  for (int i = 0; i < Count(); ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  Clear();
  for (const AnsiString& line : SplitLines(text)) Add(line);
}

void TStrings::LoadFromFile(const AnsiString& path) {
  SetText(ReadFileBytes(path));
}

void TStrings::SaveToFile(const AnsiString& path) const {
  WriteFileBytes(path, Text());
}

AnsiString TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return lines_[index];
}

void TStringList::Put(int index, const AnsiString& text) {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  lines_[index] = text;
}

void TStringList::Insert(int index, const AnsiString& text) {
  if (index < 0 || index > Count()) RaiseListIndexError(index);
  lines_.insert(lines_.begin() + index, text);
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  lines_.erase(lines_.begin() + index);
}
