/*
 * Converts colours to and from the hex text of the boxes, and swaps that text into web order.
 */
#include "ColourText.h"

AnsiString ColorText(TColor color) {
  return IntToHex(static_cast<uint32_t>(color), 6);
}

TColor ReadColorText(const AnsiString& text) {
  return StrToInt("$" + text);
}

AnsiString WebColorText(const AnsiString& text) {
  if (text.empty()) return text;
  // E.g. "A0B1" pads to "00A0B1" and becomes "B1A000".
  const AnsiString six = text.size() < 6 ? AnsiString(6 - text.size(), '0') + text : text;
  return Trim(six.substr(4, 2) + six.substr(2, 2) + six.substr(0, 2));
}
