#include "AnsiText.h"

#include <array>

namespace {

// 0x80 to 0x9F; the undefined bytes keep their own value, as Windows maps them.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The length of the well-formed sequence at the start of text, and its code point; 0 for a malformed one: a stray
// continuation byte, a lead byte without its continuations, an overlong form, a surrogate or a value past U+10FFFF.
size_t DecodeUtf8(std::string_view text, char32_t& u) {
  const auto c = static_cast<unsigned char>(text[0]);
  if (c < 0x80) {
    u = c;
    return 1;
  }
  size_t length;
  char32_t least;
  if ((c & 0xE0) == 0xC0) {
    length = 2, least = 0x80, u = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    length = 3, least = 0x800, u = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    length = 4, least = 0x10000, u = c & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto d = static_cast<unsigned char>(text[k]);
    if ((d & 0xC0) != 0x80) return 0;
    u = (u << 6) | (d & 0x3F);
  }
  if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

char32_t AnsiCharToUnicode(unsigned char c) {
  return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : c;
}

int UnicodeToAnsiChar(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return -1;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (unsigned char c : ansi) AppendUtf8(out, AnsiCharToUnicode(c));
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    const size_t length = DecodeUtf8(utf8.substr(i), u);
    if (length == 0) {
      // Each byte of a malformed sequence stands alone, so no such byte can hide a "/", a NUL or a line end.
      out += '?';
      ++i;
      continue;
    }
    const int a = UnicodeToAnsiChar(u);
    out += a < 0 ? '?' : static_cast<char>(a);
    i += length;
  }
  return out;
}
