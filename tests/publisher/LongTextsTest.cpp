// A title or a description longer than a line of the publication file may hold, as a user pastes it.
#include <QImage>

#include "PublishingFixture.h"
#include "ServiceRequest.h"

namespace {

// No blank anywhere, and letters that change with the position, so that a cut shows where it fell.
std::string Unbroken(size_t length) {
  std::string text(length, ' ');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// Words of nine letters and a blank, as many as fill the length.
std::string Words(size_t length) {
  std::string text = Unbroken(length);
  for (size_t i = 9; i < length; i += 10) text[i] = ' ';
  return text;
}

}  // namespace

class LongTextsTest : public PublishingTest {
 protected:
  // The preview card as painted.
  QImage Card() { return form->Abok1->Page(PageDefs)->Impl().widget->grab().toImage(); }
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

    // The preview paints the stored line.
    GoTo(PageDefs);
    const QImage card = Card();
    (title ? form->Tit : form->Txt)->SetCaption(c.stored);
    EXPECT_EQ(Card(), card) << c.name;

    GoTo(PageTexto);
    EXPECT_EQ(title ? form->edTit->Text() : form->Memo2->Text(), c.stored) << c.name;
  }
}

TEST_F(LongTextsTest, ThePreviewCardPaintsTheSameWithOnlyWhatShowsOfItsTexts) {
  const std::string mixed = "um\tdois-tr\xEAs quatro/cinco (seis) sete\r\noito nove, dez. ";
  const struct {
    const char* name;
    std::string title;
    std::string description;
  } cases[] = {
      {"short texts", "A Caverna", "Este \xE9 o seu jogo..."},
      {"texts longer than their labels", Words(120), Words(900)},
      {"unbroken runs", Unbroken(4095), Unbroken(4095)},
      {"a run between words", Words(30) + " " + Unbroken(300), Words(100) + " " + Unbroken(3000) + " " + Words(600)},
      {"tabs, hyphens, brackets and pasted line breaks", mixed + mixed, mixed + mixed + mixed + mixed + mixed + mixed},
      {"a megabyte in words", Words(1 << 20), Words(1 << 20)},
  };
  for (const auto& c : cases) {
    form->Publication().SetTitle(c.title);  // as an older file may hold them, not cut
    form->Publication().SetDescription(c.description);
    GoTo(PageDefs);
    EXPECT_LT(form->Tit->Caption().size(), 4096u) << c.name;
    EXPECT_LT(form->Txt->Caption().size(), 4096u) << c.name;
    const QImage card = Card();

    form->Tit->SetCaption(form->Publication().Title());
    form->Txt->SetCaption(form->Publication().Description());
    EXPECT_EQ(Card(), card) << c.name;
  }
}

TEST_F(LongTextsTest, ThePreviewLabelsTakeLittleOfAnUnbrokenMegabyte) {
  // The toolkit lays a run this long out differently from a shorter one, so only the amount is compared here.
  form->Publication().SetTitle(Unbroken(1 << 20));
  form->Publication().SetDescription(Unbroken(1 << 20));
  GoTo(PageDefs);
  EXPECT_LT(form->Tit->Caption().size(), 4096u);
  EXPECT_LT(form->Txt->Caption().size(), 4096u);
  EXPECT_EQ(form->Txt->Caption().substr(0, 26), Unbroken(26));
}
