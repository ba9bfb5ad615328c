// A title or a description longer than a line of the publication file may hold, as a user pastes it.
#include "PublishingFixture.h"
#include "ServiceRequest.h"

namespace {

// No blank anywhere, and letters that change with the position, so that a cut shows where it fell.
std::string Unbroken(size_t length) {
  std::string text(length, ' ');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

}  // namespace

class LongTextsTest : public PublishingTest {
 protected:
  void GoTo(int page) {
    form->Abok1->SetPageIndex(PageAdvents);
    form->Abok1->SetPageIndex(page);
  }
  AnsiString FileLine(int line) {
    TStringList lines;
    lines.SetText(ReadFile(Game("Quest.pub")));
    return lines[line];
  }
};

TEST_F(LongTextsTest, AConfirmedTextIsCutToALineOfTheFileInTheBoxTheFileAndThePost) {
  const std::string blanks = "  ";
  const struct {
    const char* name;
    PublicationLine line;
    std::string pasted;
    std::string box;     // what the box holds after Enter
    std::string stored;  // the line of the file
  } cases[] = {
      {"a title of 4095", TitleLine, Unbroken(4095), Unbroken(4095), Unbroken(4095)},
      {"a title of 6000", TitleLine, Unbroken(6000), Unbroken(4095), Unbroken(4095)},
      {"a title of 6000 after two blanks", TitleLine, blanks + Unbroken(6000), blanks + Unbroken(4093), Unbroken(4093)},
      {"a description of 4095", DescriptionLine, Unbroken(4095), Unbroken(4095), Unbroken(4095)},
      {"a description of 6000", DescriptionLine, Unbroken(6000), Unbroken(4095), Unbroken(4095)},
      {"a description of 6000 after two blanks", DescriptionLine, blanks + Unbroken(6000), Unbroken(4093),
       Unbroken(4093)},
      {"a description of 6000 and a second paragraph", DescriptionLine, Unbroken(6000) + "\r\nfim", Unbroken(4095),
       Unbroken(4095)},
  };
  for (const auto& c : cases) {
    const bool title = c.line == TitleLine;
    auto box = [&] { return title ? form->edTit->Text() : form->Memo2->Text(); };
    GoTo(PageTexto);
    TControl* control = title ? static_cast<TControl*>(form->edTit) : form->Memo2;
    if (title)
      form->edTit->SetText(c.pasted);
    else
      form->Memo2->SetText(c.pasted);

    // Enter, and Enter again with nothing edited: the same text each time, everywhere.
    for (int confirm = 1; confirm <= 2; ++confirm) {
      PressKey(control, Qt::Key_Return);
      EXPECT_EQ(form->Msg->Caption(), title ? "T\xEDtulo gravado." : "Descri\xE7\xE3o gravada.") << c.name;
      EXPECT_EQ(box(), c.box) << c.name << ", Enter " << confirm;
      EXPECT_EQ(form->Publication().Line(c.line), c.stored) << c.name << ", Enter " << confirm;
      EXPECT_EQ(FileLine(c.line), c.stored) << c.name << ", Enter " << confirm;
    }

    AnsiString reply;
    form->UploadGameData(reply);
    const auto request = service->LastRequest();
    if (title)
      EXPECT_EQ(request.Param("Titul"), ServiceName(c.box)) << c.name;
    else
      EXPECT_EQ(request.Parts.at(0).Bytes, c.box) << c.name;

    GoTo(PageDefs);
    const AnsiString shown = title ? form->Tit->Caption() : form->Txt->Caption();
    EXPECT_FALSE(shown.empty()) << c.name;
    EXPECT_EQ(c.stored.substr(0, shown.size()), shown) << c.name;  // the preview shows no more than is stored

    GoTo(PageTexto);
    EXPECT_EQ(title ? form->edTit->Text() : form->Memo2->Text(), c.stored) << c.name;
  }
}
