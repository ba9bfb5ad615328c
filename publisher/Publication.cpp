#include "Publication.h"

namespace {

constexpr char kInitialDescription[] = "Este é o seu jogo...";
// The file and the web service hold Windows-1252: one byte for the accented letter, not UTF-8's two. A build that
// lost the compiler's execution character set would write the wrong bytes silently.
static_assert(sizeof(kInitialDescription) == 21 && static_cast<unsigned char>(kInitialDescription[5]) == 0xE9,
              "the program's texts must be compiled to Windows-1252 (-fexec-charset=CP1252)");

constexpr const char* kInitialLines[] = {
    "1.0", "", "", "", "", "", "", "000000", "202020", "C0C0C0", "808080", kInitialDescription, "0", "", "", "",
};

}  // namespace

AnsiString PublicationValue(std::string_view text) {
  return ReplaceAll(ReplaceAll(TextBeforeNul(text), '\r', ' '), '\n', ' ');
}

void TPublication::Reset() {
  lines_.Clear();
  for (const char* line : kInitialLines) lines_.Add(line);
}
