// The colour text: its written form, its reading and its web form.
#include <gtest/gtest.h>

#include "ColourText.h"

// ColorText writes the value's bytes lowest first, so RGB(0x12, 0xAB, 0x3C), whose red 0x12 is the
// low byte, comes out as blue 3C, green AB, then red 12.
TEST(ColourTextTest, WritesSixUpperCaseDigitsBlueFirst) {
  const struct {
    const char* name;
    TColor color;
    const char* text;
  } cases[] = {
      {"distinct pairs", RGB(0x12, 0xAB, 0x3C), "3CAB12"},
      {"white", clWhite, "FFFFFF"},
      {"black", clBlack, "000000"},
      {"red alone", clRed, "0000FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorText(c.color), c.text) << c.name;
}

// Reading runs the other way: the last two digits fill the lowest byte, red, so "FF" is pure red.
// Only significant digits count towards the eight, and a value with its top bit set comes back as
// a negative TColor.
TEST(ColourTextTest, ReadsHexadecimalOfEitherCaseUpToEightDigits) {
  const struct {
    const char* name;
    const char* text;
    TColor value;
  } cases[] = {
      {"written form", "3CAB12", RGB(0x12, 0xAB, 0x3C)},
      {"lower case", "c0c0c0", RGB(0xC0, 0xC0, 0xC0)},
      {"two digits are red", "FF", clRed},
      {"eight digits, green in the second byte", "0000FF00", clLime},
      {"leading zeros do not count against the limit", "000000000FF", clRed},
      {"the top bit set wraps to negative", "FFFFFFFF", -1},
      {"top byte kept", "01FF0000", 0x01FF0000},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadColorText(c.text), c.value) << c.name;
}

// Every refusal is an EConvertError whose message puts a dollar sign before the text, so the empty
// text is named as '$'. Blanks, signs and prefixes are refused, not trimmed.
TEST(ColourTextTest, RejectsAnythingButHexDigitsNamingTheTextWithItsDollar) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"empty", ""},
      {"a blank in front", " C0C0C0"},
      {"a blank behind", "C0C0C0 "},
      {"blanks only", "   "},
      {"a letter beyond F", "C0C0G0"},
      {"a sign", "-1"},
      {"a second prefix", "0x12"},
      {"a second dollar", "$12"},
      {"above FFFFFFFF", "100000000"},
  };
  for (const auto& c : cases) {
    try {
      ReadColorText(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, "'$" + AnsiString(c.text) + "' is not a valid integer value") << c.name;
    }
  }
}

// The web form swaps the first and third digit pairs so that red leads: "3CAB12" becomes "12AB3C".
// Blanks and control characters at the ends of the result are trimmed.
TEST(ColourTextTest, WebFormPutsRedFirstAndTrimsItsEnds) {
  const struct {
    const char* name;
    const char* text;
    const char* web;
  } cases[] = {
      {"six digits", "3CAB12", "12AB3C"},
      {"case kept", "c0c0c0", "c0c0c0"},
      {"from the first six of eight", "0000FF00", "FF0000"},
      {"seventh character on dropped", "112233xyz", "332211"},
      {"blank in the fifth place trimmed", "1234 6", "63412"},
      {"blanks in the first two places trimmed", "  3456", "5634"},
      {"inner blank kept", "12 456", "56 412"},
      {"control characters trimmed", "1234\t\n", "3412"},
      {"letters above 127 kept",
       "\xE9\xE9"
       "3456",
       "5634\xE9\xE9"},
      // Shorter texts: the missing leading digits count as zeros, as when the text is read.
      {"two digits of red", "FF", "FF0000"},
      {"five digits", "12345", "452301"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WebColorText(c.text), c.web) << c.name;
}

// Only the three low bytes are painted. The 01 top byte of "01FF0000" is dropped, leaving blue,
// and -1 paints as white.
TEST(ColourTextTest, PaintsTheLowThreeBytesOfAValue) {
  EXPECT_EQ(PaintedColor(ReadColorText("01FF0000")), clBlue);
  EXPECT_EQ(PaintedColor(ReadColorText("FFFFFFFF")), clWhite);  // not a system colour
  EXPECT_EQ(PaintedColor(ReadColorText("c0c0c0")), clSilver);
}
