#pragma once
// Conversion between the system's Windows-1252 text and UTF-8, used only where text meets the file system.
#include <string>
#include <string_view>

// Every byte maps to one code point; the five bytes that Windows-1252 leaves undefined map to U+0081 and the like.
std::string AnsiToUtf8(std::string_view ansi);
// Code points without a Windows-1252 byte become "?"; so does each byte of a malformed sequence (overlong forms
// included).
std::string Utf8ToAnsi(std::string_view utf8);

char32_t AnsiCharToUnicode(unsigned char c);
// Returns -1 when the code point has no byte.
int UnicodeToAnsiChar(char32_t u);
