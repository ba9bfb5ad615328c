/*
 * Checks UrlEncodeValue against a table of byte strings. Only letters, digits and -_.~ pass
 * unchanged. Every other byte, including NUL and bytes above 127, becomes a percent sign and two
 * upper-case hex digits.
 */
#include <gtest/gtest.h>

#include "IdHTTP.h"

namespace {

// One table row: name labels the generated test, bytes is the input and encoded is the exact
// expected output.
struct EncodeCase {
  const char* name;
  std::string bytes;
  std::string encoded;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) {
  *os << c.name;
}

class UrlEncodeValueTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeValueTest, EncodesEveryByteButTheUnreserved) {
  EXPECT_EQ(UrlEncodeValue(GetParam().bytes), GetParam().encoded);
}

// Each row's name becomes the test's suffix, so names must be unique and use only letters, digits
// and underscores. The Nul row builds its string with an explicit length, 3, so that the embedded
// NUL is kept.
INSTANTIATE_TEST_SUITE_P(Table, UrlEncodeValueTest,
                         ::testing::Values(EncodeCase{"Empty", "", ""},
                                           EncodeCase{"Unreserved", "AZaz09-_.~", "AZaz09-_.~"},
                                           EncodeCase{"Blank", "Ana Lima", "Ana%20Lima"},
                                           EncodeCase{"QuerySeparators", "a&b=c?d", "a%26b%3Dc%3Fd"},
                                           EncodeCase{"FragmentPlusPercent", "#+%", "%23%2B%25"},
                                           EncodeCase{"Slashes", "C:\\jogos/x", "C%3A%5Cjogos%2Fx"},
                                           EncodeCase{"ControlCharacters", "\t\r\n", "%09%0D%0A"},
                                           EncodeCase{"Nul", std::string("a\0b", 3), "a%00b"},
                                           EncodeCase{"Punctuation", "*'()!@$,;", "%2A%27%28%29%21%40%24%2C%3B"},
                                           EncodeCase{"Windows1252Letters", "Jo\xE3o \xC9rico", "Jo%E3o%20%C9rico"},
                                           EncodeCase{"HighBytesUpperCaseHex", "\x80\x9F\xAB\xFF", "%80%9F%AB%FF"}),
                         [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

}  // namespace
