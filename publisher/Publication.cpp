#include "Publication.h"

namespace {

constexpr const char* kInitialLines[] = {
    "1.0", "", "", "", "", "", "", "000000", "202020", "C0C0C0", "808080", "Este é o seu jogo...", "0", "", "", "",
};

}  // namespace

AnsiString PublicationValue(std::string_view text) {
  return ReplaceAll(ReplaceAll(TextBeforeNul(text), '\r', ' '), '\n', ' ');
}

void TPublication::Reset() {
  lines_.Clear();
  for (const char* line : kInitialLines) lines_.Add(line);
}
