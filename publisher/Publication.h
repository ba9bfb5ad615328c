#pragma once
// The publication file: the 16 lines in the game folder that keep a game's presentation between runs. The lines live
// in one list, the window's hidden `Defs`; this names them, and loads and saves them in one place.
#include "Strings.h"

// Lines of the publication file.
enum PublicationLine {
  VersionLine = 0,
  TitleLine = 1,
  MainPictureLine = 2,
  BannerLine1 = 3,
  BannerLine2 = 4,
  BannerLine3 = 5,
  BannerLine4 = 6,
  TitleColorLine = 7,
  TextColorLine = 8,
  BackgroundColorLine = 9,
  PriceColorLine = 10,
  DescriptionLine = 11,
  ReservedLine12 = 12,
  ReservedLine13 = 13,
  ZipLine = 14,
  ReservedLine15 = 15,
};

// What a line of the file keeps of a value: the text before any NUL, each CR and LF a blank. A line break inside a
// value would split its line on the next load, and a NUL would end the whole file there.
AnsiString PublicationValue(std::string_view text);

// Slot 0 is the main picture, slots 1 to 4 the banners; their lines follow one another from MainPictureLine.
constexpr int PictureSlots = 5;

// A view of the lines, not a copy: every read and write goes to the list it was made over. A line that the list lacks
// raises "List index out of bounds (%d)", as the list itself does. Every value set is kept as PublicationValue.
class TPublication {
 public:
  explicit TPublication(TStrings& lines) : lines_(lines) {}

  // The file of a game: in its folder, named after it.
  static AnsiString PathFor(const AnsiString& gameDir, const AnsiString& gameName) {
    return gameDir + gameName + ".pub";
  }

  int Count() const { return lines_.Count(); }
  AnsiString Line(PublicationLine line) const { return lines_.Get(line); }
  void SetLine(PublicationLine line, const AnsiString& text) { Put(line, text); }

  AnsiString Title() const { return Line(TitleLine); }
  void SetTitle(const AnsiString& title) { SetLine(TitleLine, title); }
  AnsiString Description() const { return Line(DescriptionLine); }
  void SetDescription(const AnsiString& text) { SetLine(DescriptionLine, text); }
  AnsiString Picture(int slot) const { return lines_.Get(MainPictureLine + slot); }
  void SetPicture(int slot, const AnsiString& name) { Put(MainPictureLine + slot, name); }
  AnsiString ZipName() const { return Line(ZipLine); }
  void SetZipName(const AnsiString& name) { SetLine(ZipLine, name); }

  // The 16 lines of a new game's file, 80 bytes once saved.
  void Reset();
  // Takes the lines of a file's bytes by the list's reading rule; Load reads the file first.
  void LoadText(const std::string& bytes) { lines_.SetText(bytes); }
  void Load(const AnsiString& path) { LoadText(ReadFileBytes(path)); }
  // Every line followed by CR LF; the file is created or written anew.
  void Save(const AnsiString& path) const { lines_.SaveToFile(path); }

 private:
  void Put(int index, const AnsiString& text) { lines_.Put(index, PublicationValue(text)); }

  TStrings& lines_;
};
