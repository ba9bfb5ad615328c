#pragma once
// The names under which publication stores a game's pictures and zip in the game folder.
#include <string_view>

#include "SysUtils.h"

// The game name, the slot digit and the last four characters of the trimmed name (the whole of a shorter one). An
// empty slot has no canonical name: it stays empty rather than become a name that no file bears.
AnsiString CanonicalPictureName(const AnsiString& game, int slot, std::string_view name);
AnsiString CanonicalZipName(const AnsiString& game);
