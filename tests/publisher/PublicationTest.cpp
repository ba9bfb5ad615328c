// The publication file's named values against the line each one occupies in the saved bytes.
#include <gtest/gtest.h>

#include <functional>

#include "Publication.h"
#include "TestSupport.h"

namespace {

// Each row pairs a label for failure messages with the value's zero-based line and a getter and
// setter, so every test runs the same steps over all values.
struct NamedValue {
  const char* name;
  int line;  // where the value stands in the file, counted from 0
  std::function<AnsiString(const TPublication&)> read;
  std::function<void(TPublication&, const AnsiString&)> write;
};

const NamedValue kValues[] = {
    {"title", 1, &TPublication::Title, &TPublication::SetTitle},
    {"main picture", 2, [](const TPublication& p) { return p.Picture(0); },
     [](TPublication& p, const AnsiString& v) { p.SetPicture(0, v); }},
    {"banner 1", 3, [](const TPublication& p) { return p.Picture(1); },
     [](TPublication& p, const AnsiString& v) { p.SetPicture(1, v); }},
    {"banner 4", 6, [](const TPublication& p) { return p.Picture(4); },
     [](TPublication& p, const AnsiString& v) { p.SetPicture(4, v); }},
    {"title colour", 7, [](const TPublication& p) { return p.Line(TitleColorLine); },
     [](TPublication& p, const AnsiString& v) { p.SetLine(TitleColorLine, v); }},
    {"price colour", 10, [](const TPublication& p) { return p.Line(PriceColorLine); },
     [](TPublication& p, const AnsiString& v) { p.SetLine(PriceColorLine, v); }},
    {"description", 11, &TPublication::Description, &TPublication::SetDescription},
    {"zip", 14, &TPublication::ZipName, &TPublication::SetZipName},
};

// Every call overwrites the same Jogo.pub and splits what was written, so comparisons see the
// bytes on disk rather than the list.
std::vector<AnsiString> SavedLines(const TempDir& dir, const TPublication& publication) {
  const std::string path = dir / "Jogo.pub";
  publication.Save(path);
  return SplitLines(ReadFile(path));
}

}  // namespace

// A fresh list per value keeps earlier writes out; after one write the saved file must differ from
// the Reset baseline in exactly that value's line.
TEST(PublicationTest, EachNamedValueIsItsOwnLineOfTheFile) {
  const TempDir dir;
  for (const NamedValue& v : kValues) {
    TStringList lines;
    TPublication publication(lines);
    publication.Reset();
    std::vector<AnsiString> expected = SavedLines(dir, publication);
    // ASSERT ends the test here, since expected[v.line] below assumes the 16-line layout.
    ASSERT_EQ(expected.size(), 16u) << v.name;

    v.write(publication, "novo valor");
    expected[v.line] = "novo valor";
    EXPECT_EQ(SavedLines(dir, publication), expected) << v.name;
    EXPECT_EQ(v.read(publication), "novo valor") << v.name;
    EXPECT_EQ(lines[v.line], "novo valor") << v.name;  // the view writes through to the list it was made over
  }
}

TEST(PublicationTest, AValueTheListLacksRaisesTheListError) {
  for (const NamedValue& v : kValues) {
    TStringList lines;
    lines.SetText("1.0\r\n");
    TPublication publication(lines);
    for (const bool writing : {false, true}) {
      try {
        if (writing)
          v.write(publication, "x");
        else
          v.read(publication);
        ADD_FAILURE() << v.name << " should raise";
      } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "List index out of bounds (" + std::to_string(v.line) + ")") << v.name;
      }
    }
    EXPECT_EQ(lines.Count(), 1) << v.name;  // a write never adds the line it lacks
  }
}

// CR LF becomes two spaces, a lone CR or LF one space, and a NUL ends the value where it stands,
// so "um\0dois" keeps "um" and a leading NUL leaves "".
TEST(PublicationTest, NoValueBringsALineBreakOrANulIntoTheFile) {
  using namespace std::string_view_literals;
  const struct {
    const char* name;
    // The sv literals keep NUL bytes in their length; a plain char pointer would stop at the first
    // one.
    std::string_view value;
    const char* kept;
  } cases[] = {
      {"CR LF", "um\r\ndois"sv, "um  dois"},     {"lone CR", "um\rdois"sv, "um dois"},
      {"lone LF", "um\ndois"sv, "um dois"},      {"NUL at the start", "\0um"sv, ""},
      {"NUL in the middle", "um\0dois"sv, "um"}, {"NUL at the end", "um\0"sv, "um"},
  };
  const TempDir dir;
  for (const NamedValue& v : kValues) {
    for (const auto& c : cases) {
      TStringList lines;
      TPublication publication(lines);
      publication.Reset();
      std::vector<AnsiString> expected = SavedLines(dir, publication);

      v.write(publication, AnsiString(c.value));
      // The file changes only in this line, and to the kept text rather than the raw input.
      expected[v.line] = c.kept;
      EXPECT_EQ(v.read(publication), c.kept) << v.name << ", " << c.name;
      EXPECT_EQ(SavedLines(dir, publication), expected) << v.name << ", " << c.name;  // 16 lines, as a load reads them
    }
  }
}
