// Start-up, the wizard's pages and links, the gates, and the side button.
#include "PublisherFixture.h"

namespace {

// The colour is read through the canvas of the image's picture.
TColor PixelAt(TImage* image, int x, int y) {
  return image->Picture().Canvas()->Pixel(x, y);
}

// True when some pixel of the picture has exactly this colour.
bool HasColour(TImage* image, TColor colour) {
  // The picture is scanned row by row until the first match; an empty picture gives false.
  for (int y = 0; y < image->Picture().Height(); ++y)
    for (int x = 0; x < image->Picture().Width(); ++x)
      if (PixelAt(image, x, y) == colour) return true;
  return false;
}

}  // namespace

// The app starts on the splash page at 870 by 520, with the Led maroon, the step links and gates
// hidden and no game chosen. Only btAdvs carries black caption pixels; bt0's picture has none.
TEST_F(PublisherTest, StartsOnTheSplashPageIdle) {
  EXPECT_EQ(form->Abok1->PageIndex(), PageAbertura);
  EXPECT_TRUE(form->Abok1->Page(PageAbertura)->Visible());
  EXPECT_EQ(form->Width(), 870);
  EXPECT_EQ(form->Height(), 520);
  EXPECT_EQ(form->Msg->Caption(), "");
  EXPECT_EQ(form->Led->Brush().Color, clMaroon);
  EXPECT_FALSE(form->G1->Visible());
  EXPECT_FALSE(form->Lbx1->Visible());
  EXPECT_FALSE(form->Label7->Visible());
  EXPECT_EQ(GameName, "");
  EXPECT_EQ(form->lbVars->Caption(),
            "Marobel publisher - fa\xE7"
            "a seu jogo ficar conhecido");
  // The side button carries its released face with a black caption.
  EXPECT_EQ(form->btAdvs->Picture().Width(), 90);
  EXPECT_TRUE(HasColour(form->btAdvs, clBlack));
  EXPECT_FALSE(HasColour(form->bt0, clBlack));
}

// Any mouse button paints the pressed face with a white caption and clears Msg, but only the left
// button changes the page. Releasing restores the black caption, and bt1's picture gains no white.
TEST_F(PublisherTest, SideButtonPaintsPressedAndReleasedFaces) {
  form->Msg->SetCaption("algo");
  form->btAdvs->MouseDown(TMouseButton::mbRight, 0, 1, 1);
  EXPECT_TRUE(HasColour(form->btAdvs, clWhite));
  EXPECT_EQ(form->Msg->Caption(), "");
  EXPECT_EQ(form->Abok1->PageIndex(), PageAbertura);  // only the left button clicks
  form->btAdvs->MouseUp(TMouseButton::mbRight, 0, 1, 1);
  EXPECT_TRUE(HasColour(form->btAdvs, clBlack));
  EXPECT_FALSE(HasColour(form->bt1, clWhite));  // the faces themselves stay clean
}

// The first click lists the game folders with nothing selected. Lbx1 stays hidden until a game is
// chosen.
TEST_F(PublisherTest, FirstUseOfTheSideButtonShowsStepOneWithoutItsLink) {
  MakeGame("Alfa");
  ClickOn(form->btAdvs);
  EXPECT_EQ(form->Abok1->PageIndex(), PageAdvents);
  EXPECT_EQ(Lines(form->Games->Items()), std::vector<AnsiString>{"Alfa"});
  EXPECT_FALSE(form->Lbx1->Visible());
  EXPECT_EQ(form->Games->ItemIndex(), -1);
}

TEST_F(PublisherTest, LinksWalkThePagesAndTheGatesHold) {
  MakeGame("Alfa");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  EXPECT_TRUE(form->Lbx1->Visible());
  ClickOn(form->Lbx1);
  EXPECT_EQ(form->Abok1->PageIndex(), PageLogin);
  EXPECT_FALSE(form->Label7->Visible());  // the account gate
  form->Label7->Show();                   // as a successful sign-in does

  // Both arrays are indexed by page number; the null entries are pages the loops never click.
  TLabel* next[] = {nullptr,       nullptr,       nullptr,       form->Lbx1,    form->Label7, form->Label15,
                    form->Label22, form->Label26, form->Label31, form->Label38, nullptr};
  TLabel* back[] = {nullptr,       nullptr,       nullptr,       nullptr,       form->LbRet,  form->Label16,
                    form->Label21, form->Label25, form->Label29, form->Label39, form->Label36};
  // Each forward link moves exactly one page and clears Msg. The back loop then walks down to the
  // page just after PageAdvents.
  for (int page = PageLogin; page < PageUpload; ++page) {
    ASSERT_EQ(form->Abok1->PageIndex(), page);
    form->Msg->SetCaption("mensagem");
    ClickOn(next[page]);
    EXPECT_EQ(form->Abok1->PageIndex(), page + 1);
    EXPECT_EQ(form->Msg->Caption(), "");
  }
  for (int page = PageUpload; page > PageAdvents; --page) {
    ASSERT_EQ(form->Abok1->PageIndex(), page);
    form->Msg->SetCaption("mensagem");
    ClickOn(back[page]);
    EXPECT_EQ(form->Abok1->PageIndex(), page - 1);
    EXPECT_EQ(form->Msg->Caption(), "");
  }
  // Each step has its digit; the last has no "próximo" and the first no "anterior".
  const TLabel* digits[] = {form->Label2,  form->Label5,  form->Label14, form->Label20,
                            form->Label24, form->Label28, form->Label40, form->Label34};
  // The eight step digits read 1 to 8 in order.
  for (int step = 1; step <= 8; ++step) EXPECT_EQ(digits[step - 1]->Caption(), std::to_string(step));
  EXPECT_EQ(form->Lbx1->Caption(), "pr\xF3ximo");
  EXPECT_EQ(form->LbRet->Caption(), "anterior");
  for (TControl* c : form->Abok1->Page(PageUpload)->Controls()) EXPECT_NE(c->Name(), "Lbx1");
}

// The side button always lands on PageAdvents, clears Msg and re-lists both games. Once beta is
// chosen, the name and Lbx1 survive every return, but the list selection goes back to -1.
TEST_F(PublisherTest, SideButtonReturnsToStepOneFromEveryPage) {
  MakeGame("Alfa");
  MakeGame("beta");
  // Before a game is chosen only the splash page and the first two steps can be reached.
  for (int page = PageAbertura; page <= PageLogin; ++page) {
    form->Abok1->SetPageIndex(page);
    form->Msg->SetCaption("mensagem");
    ClickOn(form->btAdvs);
    EXPECT_EQ(form->Abok1->PageIndex(), PageAdvents) << page;
    EXPECT_EQ(form->Msg->Caption(), "") << page;
    EXPECT_EQ(form->Games->Items().Count(), 2) << page;
    EXPECT_FALSE(form->Lbx1->Visible()) << page;
  }
  ChooseGame("beta");
  for (int page = PageAbertura; page <= PageUpload; ++page) {
    form->Abok1->SetPageIndex(page);
    ClickOn(form->btAdvs);
    EXPECT_TRUE(form->Lbx1->Visible()) << page;
    EXPECT_EQ(GameName, "beta");
    EXPECT_EQ(form->Lb1->Caption(), "beta");
    EXPECT_EQ(form->Games->ItemIndex(), -1);
  }
}

// Neither setting the current page again nor index 11 clears the status line; moving to
// PageAdvents does.
TEST_F(PublisherTest, PageChangesClearTheStatusLineAndOnlyRealChangesFire) {
  form->Abok1->SetPageIndex(PageLogin);
  form->Msg->SetCaption("mensagem");
  form->Abok1->SetPageIndex(PageLogin);  // the same page: nothing
  form->Abok1->SetPageIndex(11);
  EXPECT_EQ(form->Msg->Caption(), "mensagem");
  form->Abok1->SetPageIndex(PageAdvents);
  EXPECT_EQ(form->Msg->Caption(), "");
}

// The released left edge is (button minus text) divided by 2, truncated toward zero, and the
// pressed edge is 2 less. For example, 90 and 97 give -7/2 = -3, and -5 when pressed.
TEST(CaptionPlacement, IsCentredAndRoundedTowardZero) {
  const struct {
    int button, text, released, pressed;
  } cases[] = {{90, 40, 25, 23}, {90, 41, 24, 22}, {90, 95, -2, -4}, {90, 97, -3, -5}};
  for (const auto& c : cases) {
    EXPECT_EQ(CaptionLeft(c.button, c.text, false), c.released) << c.text;
    EXPECT_EQ(CaptionLeft(c.button, c.text, true), c.pressed) << c.text;
  }
}
