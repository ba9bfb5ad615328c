/*
 * Builds the names a game's files are stored under, each starting with the game name.
 */
#include "CanonicalName.h"

AnsiString CanonicalPictureName(const AnsiString& game, int slot, std::string_view name) {
  const AnsiString trimmed = Trim(name);
  if (trimmed.empty()) return trimmed;
  // E.g. game "Run", slot 1 and name " shot.jpeg " give "Run1jpeg".
  const size_t tail = trimmed.size() < 4 ? trimmed.size() : 4;
  return game + IntToStr(slot) + trimmed.substr(trimmed.size() - tail);
}

AnsiString CanonicalZipName(const AnsiString& game) {
  return game + ".zip";
}
