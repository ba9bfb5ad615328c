// 8-bit text, integer conversion and the reading and writing rules of string lists.
#include <gtest/gtest.h>

#include "AnsiText.h"
#include "Strings.h"
#include "TestSupport.h"

TEST(AnsiText, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  // Bytes 1 to 255, each once.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(AnsiText, MapsTheWindowsBytesAndKeepsTheUndefinedOnes) {
  // 0x80 is the euro sign. 0x81 and 0x9D, which the code page leaves undefined, map to the code
  // points of the same value so the round trip keeps them.
  EXPECT_EQ(AnsiToUtf8("\x80"), U8(u8"\u20AC"));
  EXPECT_EQ(AnsiToUtf8("\x81"), U8(u8"\u0081"));
  EXPECT_EQ(AnsiToUtf8("\x9D"), U8(u8"\u009D"));
  EXPECT_EQ(AnsiToUtf8("f\xE9"), U8(u8"f\u00E9"));
  // A character the code page lacks becomes '?'.
  EXPECT_EQ(Utf8ToAnsi(U8(u8"\u4E2D")), "?");
  EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");  // a cut sequence
}

TEST(StrToInt, FollowsThePlatformRules) {
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"3", true, 3},
      {"  42", true, 42},
      {"+7", true, 7},
      {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"2147483648", false, 0},
      {"$FF", true, 255},
      {"$ff", true, 255},
      {"x10", true, 16},
      {"0X1f", true, 31},
      {"$FFFFFFFF", true, -1},
      {"$100000000", false, 0},
      {"$0000FF00", true, 0xFF00},
      {"$", false, 0},
      {"$ C0", false, 0},
      {"-$10", false, 0},
      {"12 ", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"1.0", false, 0},
  };
  // The value is checked only for accepted texts.
  for (const auto& c : cases) {
    int32_t v = 0;
    // In these cases leading blanks are accepted but trailing ones are not. "$", "x" or "0X" start
    // hexadecimal, and up to 8 hex digits wrap into the signed range, so $FFFFFFFF gives -1. A
    // sign before "$" is refused.
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(StrToInt, NamesTheTextInItsError) {
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    // The message quotes the rejected text.
    EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
  }
}

TEST(Trim, RemovesControlCharactersAndBlanksAtBothEnds) {
  // Tab, CR and LF are trimmed like spaces, and so is byte 0x01 in the next case.
  EXPECT_EQ(Trim("  \t a b \r\n"), "a b");
  EXPECT_EQ(Trim("\x01\x20"), "");
  // 0xE9 lies above the blank range, so it stays.
  EXPECT_EQ(Trim("\xE9 "), "\xE9");  // an accented letter is not a blank
}

TEST(StringList, ReadsEveryLineEnd) {
  const struct {
    const char* name;
    std::string text;
    std::vector<AnsiString> lines;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lone lf", "a\nb\n", {"a", "b"}},
      {"lone cr", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\n\nb\rc", {"a", "", "b", "c"}},
      {"text after the last end", "a\r\nb", {"a", "b"}},
      {"empty", "", {}},
      {"only an end", "\r\n", {""}},
      {"nul ends the text", std::string("a\r\nb\0c\r\nd", 10), {"a", "b"}},
      {"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
  };
  // Each case starts from a new list, and its lines are copied out so they can be compared as a
  // whole.
  for (const auto& c : cases) {
    TStringList list;
    list.SetText(c.text);
    std::vector<AnsiString> got;
    for (int i = 0; i < list.Count(); ++i) got.push_back(list[i]);
    EXPECT_EQ(got, c.lines) << c.name;
  }
}

TEST(StringList, WritesEveryLineWithCrLf) {
  TStringList list;
  list.Add("a");
  list.Add("");
  list.Add("b");
  // Every line, the last included, ends with CR LF, and an empty line gives a bare CR LF.
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
  list.SetText(std::string(5000, 'x') + "\n");  // no limit on a line's length
  EXPECT_EQ(list[0].size(), 5000u);
}

TEST(StringList, RaisesTheListIndexError) {
  TStringList list;
  list.Add("a");
  // A negative index and an index past the end both raise, and the message carries the index as
  // given, e.g. "(-1)".
  for (int index : {-1, 1, 5}) {
    try {
      list.Get(index);
      FAIL() << index;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message, "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
  // Put at index 1, equal to Count, raises as well rather than appending.
  EXPECT_THROW(list.Put(1, "x"), EStringListError);
}
