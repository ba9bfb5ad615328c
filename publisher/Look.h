#pragma once
// Fonts and colours that several pages share.
#include "Graphics.h"

constexpr TColor LinkColor = 7026435;  // dark blue (3, 55, 107): the page links and the step digits
constexpr TColor TextGrey = 5987163;   // (91, 91, 91): captions and instructions
constexpr TColor PageGrey = RGB(198, 198, 198);
constexpr TColor ListGrey = RGB(218, 218, 218);  // the file lists' background
constexpr TColor NameGrey = RGB(223, 223, 223);  // the chosen file's name under a list

inline TFont MakeFont(const char* name, int height, TFontStyles style, TColor color) {
  TFont f;
  f.Name = name;
  f.Height = height;
  f.Style = style;
  f.Color = color;
  return f;
}
