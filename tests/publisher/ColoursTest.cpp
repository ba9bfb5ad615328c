// Step 7: the preview card filled from the publication file, the palette, the swatches and the hex boxes.

#include <QApplication>
#include <QTest>

#include "PictureWriter.h"
#include "PublisherFixture.h"

namespace {

// One of the card's colours, as the tests reach it.
struct Role {
  const char* name;
  PublicationLine line;
  // Pointers to members let one table name each role's box, swatch and label; the helpers below
  // read them off the current form with ->*.
  TEdit* TForm1::*box;
  TShape* TForm1::*swatch;
  TLabel* TForm1::*label;  // null for the background, which paints the card itself
};

// The tests index this table by position and pair entries with buttons, so the order matters;
// entry 0 is the background, which kBackground names.
const Role kRoles[] = {
    {"background", BackgroundColorLine, &TForm1::crFnd, &TForm1::ShFnd, nullptr},
    {"title", TitleColorLine, &TForm1::crTit, &TForm1::ShTit, &TForm1::Tit},
    {"text", TextColorLine, &TForm1::crTxt, &TForm1::ShTxt, &TForm1::Txt},
    {"price", PriceColorLine, &TForm1::crPrc, &TForm1::shPrc, &TForm1::Prc},
};
const Role& kBackground = kRoles[0];

// A 2 x 1 bitmap file, both pixels red.
std::string RedBmp() {
  // Two zero bytes pad the six-byte pixel row to eight, a multiple of four, as bitmap rows
  // require.
  const std::string row = std::string("\0\0\xFF\0\0\xFF", 6) + std::string(2, '\0');
  return BmpBytes({2, 1, 24, row, 0, 8, 2835});
}

}  // namespace

class ColoursTest : public PublisherTest {
 protected:
  // Each colour test starts with the single game Alfa, and the side button's search must run first
  // so that ChooseGame can find it in the list.
  void SetUp() override {
    PublisherTest::SetUp();
    MakeGame("Alfa");
    ClickOn(form->btAdvs);
  }

  // Chooses Alfa with a publication file of these lines (a new file when none are given) and shows step 7.
  void Open(const std::vector<std::string>& lines = {}) {
    // The page goes to the games list first, so that the later switch to PageDefs is a real entry
    // that fills the card. When lines is empty, the choice itself writes the new file.
    form->Abok1->SetPageIndex(PageAdvents);
    if (!lines.empty()) WriteFile(product / "Alfa/Alfa.pub", Joined(lines));
    ChooseGame("Alfa");
    // Errors raised while the page sets itself up end as message boxes, which the tests read back
    // with MessageBoxRecorder::Take.
    RunGuarded([&] { form->Abok1->SetPageIndex(PageDefs); });  // as a link's click would
  }
  // This enters step 7 again without choosing the game again, so the card is rebuilt from the
  // publication already held.
  void Reenter() {
    form->Abok1->SetPageIndex(PageAdvents);
    RunGuarded([&] { form->Abok1->SetPageIndex(PageDefs); });
  }

  std::string Pub() { return ReadFile(product / "Alfa/Alfa.pub"); }

  TEdit* Box(const Role& r) { return form.get()->*r.box; }
  TShape* Swatch(const Role& r) { return form.get()->*r.swatch; }
  // The colour that the card shows for the role; the card's outline always matches its fill.
  TColor Card(const Role& r) {
    if (r.label) return (form.get()->*r.label)->Font().Color;
    EXPECT_EQ(form->Fnd->Pen().Color, form->Fnd->Brush().Color);
    return form->Fnd->Brush().Color;
  }
  // A colour counts as shown only when the hex box, the swatch and the card all agree.
  void ExpectColour(const Role& r, const AnsiString& text, TColor color, const char* why) {
    EXPECT_EQ(Box(r)->Text(), text) << r.name << ", " << why;
    EXPECT_EQ(Swatch(r)->Brush().Color, color) << r.name << ", " << why;
    EXPECT_EQ(Card(r), color) << r.name << ", " << why;
  }

  // Unlike ClickOn, this sends a real press and release through Qt, so the chosen mouse button and
  // the point reach the control.
  void Press(TControl* control, Qt::MouseButton button, QPoint at = QPoint(3, 3)) {
    QTest::mousePress(control->Impl().widget, button, {}, at);
    QTest::mouseRelease(control->Impl().widget, button, {}, at);
  }
  // Expected picks are read from the palette bitmap itself rather than from fixed numbers.
  TColor PaletteAt(int x, int y) { return form->Cores->Picture().Canvas()->Pixel(x, y); }
};

// A new file's colour lines are shown exactly as stored. The pick swatch Sh0 starts white, and
// showing the page writes nothing back to the file.
TEST_F(ColoursTest, ANewFileGivesTheDefaultCard) {
  Open();
  ExpectColour(kRoles[0], "C0C0C0", RGB(0xC0, 0xC0, 0xC0), "new file");
  ExpectColour(kRoles[1], "000000", RGB(0, 0, 0), "new file");
  ExpectColour(kRoles[2], "202020", RGB(0x20, 0x20, 0x20), "new file");
  ExpectColour(kRoles[3], "808080", RGB(0x80, 0x80, 0x80), "new file");
  EXPECT_EQ(form->Tit->Caption(), "");
  EXPECT_EQ(form->Txt->Caption(), "Este \xE9 o seu jogo...");
  EXPECT_EQ(form->Prc->Caption(), "Pre\xE7o R$ 0,00");
  for (TImage* image : {form->Imagem, form->Imgx1, form->Imgx2, form->Imgx3, form->Imgx4})
    EXPECT_TRUE(image->Picture().Empty()) << image->Name();
  EXPECT_EQ(form->Sh0->Brush().Color, clWhite);
  EXPECT_EQ(Pub(), Joined(NewFileLines()));  // the set-up writes nothing
}

// An empty colour line is shown through a fallback while the stored line stays empty. The empty
// background falls back to D0D0D0, not the C0C0C0 a new file holds. Other texts keep their case
// and length, and only their low three bytes are painted.
TEST_F(ColoursTest, StoredColourLinesAreShownAsTheyAreOrByTheirFallback) {
  const struct {
    const char* name;
    const Role& role;
    const char* stored;
    const char* shown;
    TColor color;
  } cases[] = {
      {"empty background", kRoles[0], "", "D0D0D0", RGB(0xD0, 0xD0, 0xD0)},
      {"empty title", kRoles[1], "", "000000", clBlack},
      {"empty text", kRoles[2], "", "202020", RGB(0x20, 0x20, 0x20)},
      {"empty price", kRoles[3], "", "808080", clGray},
      {"lower case", kRoles[0], "3cab12", "3cab12", RGB(0x12, 0xAB, 0x3C)},
      {"eight digits", kRoles[1], "0000FF00", "0000FF00", clLime},
      {"top byte not painted", kRoles[2], "01FF0000", "01FF0000", clBlue},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = NewFileLines();
    lines[c.role.line] = c.stored;
    Open(lines);
    ExpectColour(c.role, c.shown, c.color, c.name);
    EXPECT_EQ(form->Publication().Line(c.role.line), c.stored) << c.name;
    EXPECT_EQ(Pub(), Joined(lines)) << c.name;
  }
}

// The second entry stores a blank title colour, and set-up stops there with a conversion error.
// The background, read earlier, is updated. The title box shows the blanks, but its swatch and
// caption keep what the first entry left. The stored price 0000FF is never applied, so the price
// stays 808080.
TEST_F(ColoursTest, ALineThatIsNoColourStopsTheSetUpThere) {
  std::vector<std::string> lines = NewFileLines();
  lines[TitleLine] = "Velho";
  Open(lines);
  lines[TitleLine] = "Novo";
  lines[BackgroundColorLine] = "FFFFFF";
  lines[TitleColorLine] = "   ";  // blanks are not an empty line
  lines[PriceColorLine] = "0000FF";
  Open(lines);
  EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{"'$   ' is not a valid integer value"});
  ExpectColour(kBackground, "FFFFFF", clWhite, "before the bad line");
  EXPECT_EQ(form->crTit->Text(), "   ");
  EXPECT_EQ(form->ShTit->Brush().Color, clBlack);  // as the earlier entry left them
  EXPECT_EQ(form->Tit->Caption(), "Velho");
  ExpectColour(kRoles[3], "808080", clGray, "after the bad line");
}

// With eight lines, set-up fails reading index 9 and neither box is filled. With ten lines, it
// reaches index 11 after filling the background and text boxes. In both cases the description
// caption keeps its earlier text and step 7 is still shown.
TEST_F(ColoursTest, AShortFileStopsAtItsFirstMissingLine) {
  const struct {
    const char* name;
    int count;
    const char* message;
    const char* background;
    const char* text;
  } cases[] = {
      {"eight lines", 8, "List index out of bounds (9)", "", ""},
      {"ten lines", 10, "List index out of bounds (11)", "C0C0C0", "202020"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = NewFileLines();
    lines.resize(c.count);
    form->Txt->SetCaption("antes");
    Open(lines);
    EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{c.message}) << c.name;
    EXPECT_EQ(form->crFnd->Text(), c.background) << c.name;
    EXPECT_EQ(form->crTxt->Text(), c.text) << c.name;
    EXPECT_EQ(form->Txt->Caption(), "antes") << c.name;
    EXPECT_EQ(form->Abok1->PageIndex(), PageDefs) << c.name;
  }
}

// Giving each frame a 4 x 4 picture first shows which frames were cleared and which were left
// alone. A missing file, a folder or an unset line clears its frame. A file that no picture kind
// claims keeps the 4 x 4 picture. The real bitmap loads at its own 2 x 1 size and is stretched.
TEST_F(ColoursTest, PicturesAreShownFromTheirLinesAndAMissingOneLeavesAnEmptyFrame) {
  MakeDir(product / "Alfa/pasta");
  WriteFile(product / "Alfa/leia.txt", "not a picture");
  WriteFile(product / "Alfa/faixa.bmp", RedBmp());
  std::vector<std::string> lines = NewFileLines();
  lines[MainPictureLine] = "apagada.jpg";
  lines[BannerLine4] = "faixa.bmp";
  lines[BannerLine2] = "pasta";
  lines[BannerLine3] = "leia.txt";  // a file that no picture kind claims: the frame keeps what it had
  for (TImage* image : {form->Imagem, form->Imgx1, form->Imgx2, form->Imgx3, form->Imgx4})
    image->Picture().SetSize(4, 4);
  Open(lines);
  EXPECT_TRUE(form->Imagem->Picture().Empty());
  EXPECT_TRUE(form->Imgx1->Picture().Empty());
  EXPECT_TRUE(form->Imgx2->Picture().Empty());
  EXPECT_EQ(form->Imgx3->Picture().Width(), 4);
  ASSERT_EQ(form->Imgx4->Picture().Width(), 2);
  EXPECT_EQ(form->Imgx4->Picture().Canvas()->Pixel(1, 0), clRed);
  EXPECT_TRUE(form->Imgx4->Stretch());

  // Emptying the line clears the frame on the next entry, so the earlier picture does not linger.
  lines[BannerLine4] = "";
  Open(lines);
  EXPECT_TRUE(form->Imgx4->Picture().Empty());
}

// The 60 x 60 palette has black in its left column, the full hue in its middle column and pale
// tints on its right. Hues step down the rows from red at the top; by the bottom row, blue rises
// back towards red, giving the rose checked at the end.
TEST_F(ColoursTest, ThePaletteRunsRoundTheHuesDownAndFromBlackToPaleAcross) {
  Open();
  ASSERT_EQ(form->Cores->Picture().Width(), 60);
  ASSERT_EQ(form->Cores->Picture().Height(), 60);
  EXPECT_EQ(form->Cores->Width(), 60);
  EXPECT_EQ(form->Cores->Cursor(), TCursor::crCross);
  // The full hue stands in the middle column: each channel there is at full (1) or off (0).
  const struct {
    const char* name;
    int row;
    int red, green, blue;
  } hues[] = {
      {"red at the top", 0, 1, 0, 0}, {"yellow", 11, 1, 1, 0}, {"green", 21, 0, 1, 0},
      {"cyan", 32, 0, 1, 1},          {"blue", 43, 0, 0, 1},   {"magenta", 53, 1, 0, 1},
  };
  for (const auto& h : hues) {
    EXPECT_EQ(PaletteAt(0, h.row), clBlack) << h.name;
    const TColor full = PaletteAt(30, h.row);
    // The tolerances (at least 240 on, at most 10 off) allow for rows that fall between two exact
    // hues.
    const int channels[][2] = {{GetRValue(full), h.red}, {GetGValue(full), h.green}, {GetBValue(full), h.blue}};
    for (const auto& [value, on] : channels)
      if (on)
        EXPECT_GE(value, 240) << h.name;
      else
        EXPECT_LE(value, 10) << h.name;
    const TColor pale = PaletteAt(59, h.row);
    EXPECT_GE(std::min({GetRValue(pale), GetGValue(pale), GetBValue(pale)}), 200) << h.name;
  }
  const TColor rose = PaletteAt(30, 59);
  EXPECT_EQ(GetRValue(rose), 255);
  EXPECT_EQ(GetGValue(rose), 0);
  EXPECT_GT(GetBValue(rose), 100);
}

// Any mouse button picks a pixel into Sh0 and nothing else. The status message, the file and the
// background's box, swatch and card all stay as they were, and moving with the button held does
// not pick again.
TEST_F(ColoursTest, APressOnThePalettePicksItsPixelAndNothingElse) {
  Open();
  form->Msg->SetCaption("mensagem");
  const std::string before = Pub();
  const struct {
    Qt::MouseButton button;
    QPoint at;
  } presses[] = {{Qt::LeftButton, {30, 0}}, {Qt::RightButton, {12, 40}}, {Qt::MiddleButton, {55, 21}}};
  for (const auto& p : presses) {
    Press(form->Cores, p.button, p.at);
    EXPECT_EQ(form->Sh0->Brush().Color, PaletteAt(p.at.x(), p.at.y())) << p.at.x() << "," << p.at.y();
  }
  form->Cores->MouseMove(ssLeft, 0, 0);  // dragging with the button held picks nothing more
  EXPECT_EQ(form->Sh0->Brush().Color, PaletteAt(55, 21));
  EXPECT_EQ(form->Msg->Caption(), "mensagem");
  EXPECT_EQ(Pub(), before);
  ExpectColour(kBackground, "C0C0C0", clSilver, "a pick applies nothing");
}

// Sh0 starts white, so a swatch press before any pick applies FFFFFF. It is saved both in the
// publication and in the file.
TEST_F(ColoursTest, ASwatchPressBeforeAnyPickAppliesWhite) {
  Open();
  for (const Role& r : kRoles) {
    Press(Swatch(r), Qt::RightButton);
    ExpectColour(r, "FFFFFF", clWhite, "pressed");
    EXPECT_EQ(form->Publication().Line(r.line), "FFFFFF") << r.name;
    EXPECT_EQ(FileLine(r.line), "FFFFFF") << r.name;
  }
}

TEST_F(ColoursTest, OnePickAppliedToEverySwatchGivesEachTheSameText) {
  Open();
  Press(form->Cores, Qt::LeftButton, {20, 30});
  const TColor picked = form->Sh0->Brush().Color;
  // The expected text is the picked value written as six hex digits, blue first, as ColorText
  // writes it.
  const AnsiString text = IntToHex(static_cast<uint32_t>(picked), 6);
  const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton, Qt::LeftButton};
  for (size_t i = 0; i < std::size(kRoles); ++i) {
    const Role& r = kRoles[i];
    Press(Swatch(r), buttons[i]);
    ExpectColour(r, text, picked, "applied");
    EXPECT_EQ(FileLine(r.line), text) << r.name;  // saved by the press itself
  }
  EXPECT_EQ(form->Sh0->Brush().Color, picked);
  // Swapping the first and third pairs gives the web form with red first; for example, "3CAB12"
  // becomes "12AB3C".
  const AnsiString web = text.substr(4, 2) + text.substr(2, 2) + text.substr(0, 2);
  EXPECT_EQ(form->ColorToWebHex(form->crTit->Text()), web);
}

// Return applies the box's text exactly as typed, keeping its case and digit count, and saves it
// to memory and to the file. The box keeps focus, and Sh0 and the status line are left untouched.
TEST_F(ColoursTest, EnterConfirmsATypedColourExactlyAsTyped) {
  const struct {
    const char* name;
    const Role& role;
    const char* typed;
    TColor color;
  } cases[] = {
      {"lower case", kRoles[0], "c0c0c0", clSilver},
      {"two digits", kRoles[1], "FF", clRed},
      {"eight digits", kRoles[2], "0000FF00", clLime},
      {"top byte not painted", kRoles[3], "01FF0000", clBlue},
  };
  Open();
  for (const auto& c : cases) {
    Box(c.role)->SetText("");
    TypeText(Box(c.role), c.typed);
    PressKey(Box(c.role), Qt::Key_Return);
    ExpectColour(c.role, c.typed, c.color, c.name);
    EXPECT_EQ(form->Publication().Line(c.role.line), c.typed) << c.name;
    EXPECT_EQ(FileLine(c.role.line), c.typed) << c.name;
    EXPECT_TRUE(Box(c.role)->Focused()) << c.name;
  }
  EXPECT_EQ(form->Sh0->Brush().Color, clWhite);
  EXPECT_EQ(form->Msg->Caption(), "");
}

// A text that cannot be read is still stored in the publication, but the file keeps C0C0C0 and the
// swatch and card stay silver. Any later save writes the empty line, until a press on the
// background swatch replaces it with the white pick.
TEST_F(ColoursTest, ARejectedTextStaysInMemoryUntilTheNextSave) {
  Open();
  form->crFnd->SetText("");
  PressKey(form->crFnd, Qt::Key_Return);
  EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{"'$' is not a valid integer value"});
  EXPECT_EQ(form->Publication().Line(BackgroundColorLine), "");
  EXPECT_EQ(FileLine(BackgroundColorLine), "C0C0C0");
  EXPECT_EQ(form->ShFnd->Brush().Color, clSilver);
  EXPECT_EQ(Card(kBackground), clSilver);

  Press(form->ShTit, Qt::LeftButton);  // any later save writes the rejected text
  EXPECT_EQ(FileLine(BackgroundColorLine), "");
  Press(form->ShFnd, Qt::LeftButton);
  EXPECT_EQ(FileLine(BackgroundColorLine), "FFFFFF");
}

// Typing appends to the shown "000000", so "12" followed by Backspace leaves "0000001". Without
// Return nothing is applied or saved.
TEST_F(ColoursTest, OtherKeysOnlyEditTheBox) {
  Open();
  TypeText(form->crTit, "12");
  PressKey(form->crTit, Qt::Key_Backspace);
  EXPECT_EQ(form->crTit->Text(), "0000001");
  EXPECT_EQ(form->Publication().Line(TitleColorLine), "000000");
  EXPECT_EQ(form->ShTit->Brush().Color, clBlack);
  EXPECT_EQ(Pub(), Joined(NewFileLines()));

  Reenter();  // what was typed and not confirmed gives way to the stored text
  EXPECT_EQ(form->crTit->Text(), "000000");
}

// The tab order runs background, text, title, price, which is not the order of kRoles.
TEST_F(ColoursTest, TabMovesThroughTheHexBoxesBackgroundTextTitlePrice) {
  Open();
  form->crFnd->SetFocus();
  for (TEdit* next : {form->crTxt, form->crTit, form->crPrc}) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Tab);
    EXPECT_TRUE(next->Focused()) << next->Name();
  }
}

// The ten-byte limit makes the save fail only inside the braces. The press still paints white and
// keeps FFFFFF in memory, while the file keeps C0C0C0.
TEST_F(ColoursTest, AColourThatCannotBeSavedStaysOnScreen) {
  Open();
  {
    const FileSizeLimit limit(10);
    Press(form->ShFnd, Qt::LeftButton);
  }
  EXPECT_EQ(MessageBoxRecorder::Take(),
            std::vector<AnsiString>{"Cannot create file " + product.Path() + "/Alfa/Alfa.pub"});
  ExpectColour(kBackground, "FFFFFF", clWhite, "unsaved");
  EXPECT_EQ(form->Publication().Line(BackgroundColorLine), "FFFFFF");
  EXPECT_EQ(FileLine(BackgroundColorLine), "C0C0C0");
}

// A title too long for one line would show it if a second entry laid the card out differently; the
// two grabs of the page must match pixel for pixel.
TEST_F(ColoursTest, EnteringThePageAgainGivesTheSameCard) {
  std::vector<std::string> lines = NewFileLines();
  lines[TitleLine] = "Um t\xEDtulo longo que n\xE3o cabe numa linha s\xF3 do cart\xE3o de apresenta\xE7\xE3o";
  Open(lines);
  QWidget* page = form->Abok1->Page(PageDefs)->Impl().widget;
  const QImage first = page->grab().toImage();
  Reenter();
  EXPECT_EQ(page->grab().toImage(), first);
}
