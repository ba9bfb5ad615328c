// Dragging the window, the close button, the small push buttons' faces and the donation picture.
#include <QTest>
#include <cstring>

#include "Application.h"
#include "PublisherFixture.h"
#include "Shell.h"

namespace {

bool SamePicture(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), a.Width() * 3) != 0) return false;
  return true;
}

}  // namespace

TEST_F(PublisherTest, AnyButtonDragsTheWindowByThePointersOffset) {
  for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
    form->MoveTo(100, 100);
    form->Imp->MouseDown(button, 0, 50, 60);
    form->Imp->MouseMove(0, 57, 55);
    EXPECT_EQ(form->ScreenLeft(), 107);
    EXPECT_EQ(form->ScreenTop(), 95);
    form->Imp->MouseMove(0, 50, 60);  // back on the grabbed point: nothing moves
    EXPECT_EQ(form->ScreenLeft(), 107);
    form->Imp->MouseMove(0, -400, 60);  // nothing keeps it on the screen
    EXPECT_EQ(form->ScreenLeft(), -343);
    form->Imp->MouseUp(button, 0, 0, 0);
    form->Imp->MouseMove(0, 90, 90);
    EXPECT_EQ(form->ScreenLeft(), -343);
  }
}

// Where the desktop alone places windows, the press of any button on the background asks it for its own move (the
// request has to come while the press is handled), and the window's moves are then the desktop's; where it declines,
// the window follows the pointer as ever.
TEST_F(PublisherTest, ADesktopThatPlacesWindowsIsAskedToMoveThem) {
  for (bool taken : {true, false}) {
    for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight}) {
      std::vector<const TForm*> asked;
      SetDesktopMoveHook([&](const TForm& f) {
        asked.push_back(&f);
        return taken;
      });
      form->MoveTo(100, 100);
      form->Imp->MouseDown(button, 0, 50, 60);
      EXPECT_EQ(asked.size(), 1u);
      form->Imp->MouseMove(0, 57, 55);
      form->Imp->MouseUp(button, 0, 57, 55);
      SetDesktopMoveHook(nullptr);
      EXPECT_EQ(asked, std::vector<const TForm*>{form.get()}) << taken;
      EXPECT_EQ(form->ScreenLeft(), taken ? 100 : 107) << taken;
      EXPECT_EQ(form->ScreenTop(), taken ? 100 : 95) << taken;
    }
  }
}

TEST_F(PublisherTest, SmallPushButtonsShowPressedAndNormalFaces) {
  for (TImage* button : {form->btFim, form->btNewUsr, form->btLogin}) {
    EXPECT_TRUE(SamePicture(button->Picture(), form->bf0->Picture())) << button->Name();
    button->MouseDown(TMouseButton::mbRight, 0, 1, 1);
    EXPECT_TRUE(SamePicture(button->Picture(), form->bf1->Picture())) << button->Name();
    button->MouseUp(TMouseButton::mbRight, 0, 1, 1);
    EXPECT_TRUE(SamePicture(button->Picture(), form->bf0->Picture())) << button->Name();
  }
}

TEST_F(PublisherTest, OnlyALeftClickOnTheCloseButtonEndsTheRun) {
  int argc = 0;
  TApplication app(argc, nullptr);
  ClickOn(form->btFim, false);
  EXPECT_FALSE(app.Terminated());
  QTest::mousePress(form->btFim->Impl().widget, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(form->btFim->Impl().widget, Qt::LeftButton, {}, QPoint(90, 3));  // released outside
  EXPECT_FALSE(app.Terminated());
  EXPECT_TRUE(SamePicture(form->btFim->Picture(), form->bf0->Picture()));
  ClickOn(form->btFim);
  EXPECT_TRUE(app.Terminated());
}

TEST_F(PublisherTest, TheDonationPictureOpensTheDonationPage) {
  std::vector<std::pair<AnsiString, AnsiString>> opened;
  SetShellOpenHook([&](const AnsiString& f, const AnsiString& p) { opened.emplace_back(f, p); });
  ClickOn(form->btDoe);
  SetShellOpenHook(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, DonationUrl);
  EXPECT_TRUE(DonationUrl.starts_with("http://"));
  EXPECT_TRUE(DonationUrl.ends_with("/marobel/help/doacbr.htm"));
  EXPECT_EQ(opened[0].second, "");
}
