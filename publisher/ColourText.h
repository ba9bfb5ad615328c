#pragma once
// The text form of a colour: what the hex boxes and the publication file hold, and what the web service gets.
#include "Graphics.h"

// Six upper-case hexadecimal digits of the colour value, blue pair first (BBGGRR).
AnsiString ColorText(TColor color);

// "$" and the text, read as a hexadecimal number up to FFFFFFFF; raises EConvertError naming "$" + text otherwise.
TColor ReadColorText(const AnsiString& text);

// What a swatch and the card paint for a value read from a text: its blue, green and red bytes. The top byte of a
// typed seven- or eight-digit text is dropped, so that it never names one of the platform's system colours.
constexpr TColor PaintedColor(TColor value) {
  return value & 0xFFFFFF;
}

// The web form: characters 5, 6, 3, 4, 1, 2 (BBGGRR becomes RRGGBB), blanks and control characters then trimmed
// from both ends. A text shorter than six is first padded with leading zeros, as its reading counts the missing
// digits; the empty text, which names no colour, stays empty.
AnsiString WebColorText(const AnsiString& text);
