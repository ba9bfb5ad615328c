// Line breaks and NULs pasted into the title, the description and the colour boxes: after the commit and a fresh load
// of the game the publication file still holds its 16 lines, and only the pasted value's line has changed.

#include <QClipboard>
#include <QGuiApplication>

#include "PublisherFixture.h"

namespace {

// A box whose Enter commits its value to a line of the file, and the two words that a paste into it carries.
struct Target {
  const char* name;
  int page;
  TControl* (*box)(TForm1&);
  PublicationLine line;
  const char* first;
  const char* second;
};

const Target kTargets[] = {
    {"title", PageTexto, [](TForm1& f) -> TControl* { return f.edTit; }, TitleLine, "Meu", "Jogo"},
    {"description", PageTexto, [](TForm1& f) -> TControl* { return f.Memo2; }, DescriptionLine, "Meu", "Jogo"},
    {"background colour", PageDefs, [](TForm1& f) -> TControl* { return f.crFnd; }, BackgroundColorLine, "00FF00",
     "ABCDEF"},
    {"title colour", PageDefs, [](TForm1& f) -> TControl* { return f.crTit; }, TitleColorLine, "00FF00", "ABCDEF"},
    {"text colour", PageDefs, [](TForm1& f) -> TControl* { return f.crTxt; }, TextColorLine, "00FF00", "ABCDEF"},
    {"price colour", PageDefs, [](TForm1& f) -> TControl* { return f.crPrc; }, PriceColorLine, "00FF00", "ABCDEF"},
};

// A paste, written with 1 and 2 standing for the target's two words, and what the box keeps of it.
struct Paste {
  const char* name;
  std::string_view text;
  std::string_view kept;
};

using namespace std::string_view_literals;
const Paste kPastes[] = {
    {"CR LF", "1\r\n2"sv, "1"sv},
    {"lone CR", "1\r2"sv, "1"sv},
    {"lone LF", "1\n2"sv, "1"sv},
    {"NUL at the start",
     "\0"
     "12"sv,
     ""sv},
    {"NUL in the middle",
     "1\0"
     "2"sv,
     "1"sv},
    {"NUL at the end", "1\0"sv, "1"sv},
};

std::string Words(std::string_view pattern, const Target& t) {
  std::string text;
  for (char c : pattern) text += c == '1' ? t.first : c == '2' ? t.second : std::string(1, c);
  return text;
}

}  // namespace

class PastedValuesTest : public ChosenGameTest {
 protected:
  std::string Pub() { return ReadFile(product / "Alfa/Alfa.pub"); }
  // Chooses the game again, which loads its file afresh.
  void LoadTheGameAgain() {
    form->Abok1->SetPageIndex(PageAdvents);
    ChooseGame("Alfa");
  }
  void GoTo(int page) {
    form->Abok1->SetPageIndex(PageAdvents);
    RunGuarded([&] { form->Abok1->SetPageIndex(page); });  // as a link's click would
  }
  // Select all and paste, as a user replaces a box's text.
  void PasteInto(TControl* box, const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    box->Impl().widget->setFocus();
    PressKey(box, Qt::Key_A, Qt::ControlModifier);
    PressKey(box, Qt::Key_V, Qt::ControlModifier);
  }
};

TEST_F(PastedValuesTest, APastedLineBreakOrNulLeavesTheFileItsSixteenLines) {
  for (const Target& t : kTargets) {
    for (const Paste& p : kPastes) {
      const std::string why = std::string(t.name) + ", " + p.name;
      WriteFile(product / "Alfa/Alfa.pub", Joined(NewFileLines()));
      LoadTheGameAgain();
      GoTo(t.page);
      TControl* box = t.box(*form);
      PasteInto(box, Words(p.text, t));
      PressKey(box, Qt::Key_Return);

      const std::string value = Words(p.kept, t);
      if (value.empty() && t.page == PageDefs) {
        // An empty box is no colour: its line changes in memory only, and the next save, the title's, writes it.
        EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{"'$' is not a valid integer value"}) << why;
        GoTo(PageTexto);
        PressKey(form->edTit, Qt::Key_Return);
      }
      LoadTheGameAgain();
      std::vector<std::string> expected = NewFileLines();
      expected[t.line] = value;
      EXPECT_EQ(Pub(), Joined(expected)) << why;
      EXPECT_EQ(Lines(form->Defs->Items()), std::vector<AnsiString>(expected.begin(), expected.end())) << why;
    }
  }
}
