// Steps 3 and 4: showing the game folder's pictures, and choosing the main picture and the four banners.
#include <QImage>
#include <QListWidget>
#include <QTest>

#include "PictureWriter.h"
#include "PublisherFixture.h"
#include "qt/ControlImpl.h"

namespace {

// Every fixture picture gets a width of its own, so the width of what a control shows tells which file it is.
constexpr int kHeight = 6;

// Saves a red picture of the given width and kHeight through Qt at quality 100; ASSERT_TRUE in a
// void helper ends only this helper, but the failure still marks the test.
void SaveWithQt(const std::string& path, int width, const char* format) {
  QImage picture(QSize(width, kHeight), QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(path), format, 100)) << path;
}

// Writes one frame whose solid block covers the whole picture with colour index 0, the first
// palette entry {255, 0, 0}, so a GIF is as red as the Qt pictures and the stretch test can check
// its corners.
void SaveGif(const std::string& path, int width) {
  WriteGif(path, width, kHeight, {Solid(0, 0, width, kHeight, 0)}, {{255, 0, 0}, {0, 0, 0}});
}

// The format of the bytes written; Junk writes plain text, which no picture loader can read.
enum class Kind { Jpeg, Png, Bmp, Gif, Ico, Junk };

}  // namespace

class PicturesTest : public ChosenGameTest {
 protected:
  // A picture file of the chosen game, whatever its name says.
  void Put(const std::string& name, Kind kind, int width = 1) {
    // The content follows kind and not the name, so a file such as "foto.png.jpg" can hold JPEG
    // bytes under a name that claims two formats.
    const std::string path = GameDir + name;
    switch (kind) {
      case Kind::Jpeg:
        return SaveWithQt(path, width, "JPG");
      case Kind::Png:
        return SaveWithQt(path, width, "PNG");
      case Kind::Bmp:
        return SaveWithQt(path, width, "BMP");
      case Kind::Ico:
        return SaveWithQt(path, width, "ICO");
      case Kind::Gif:
        return SaveGif(path, width);
      case Kind::Junk:
        return WriteFile(path, "no picture at all");
    }
  }
  // Sets the line through the form's publication object, without touching any control, so a test
  // can plant a stored name before entering a step.
  void Store(PublicationLine line, const AnsiString& name) { form->Publication().SetLine(line, name); }
  // A line of the publication file on disk.
  AnsiString Saved(int line) {
    // Reads the file on disk, not the form's memory, so a check through Saved proves the line was
    // written.
    TStringList lines;
    lines.SetText(ReadFile(GameDir + "Alfa.pub"));
    return lines[line];
  }
  // The width of the picture a control shows; 0 when it shows none.
  static int Shown(const TImage* image) { return image->Picture().Width(); }

  QListWidget* Widget(TFileListBox* list) { return static_cast<QListWidget*>(list->Impl().widget.data()); }
  // Returns the centre of the row of the first entry equal to name; with no match it records a
  // non-fatal failure and returns QPoint(0, 0), and the test goes on.
  QPoint EntryAt(TFileListBox* list, const AnsiString& name) {
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->Items()[i] == name) return Widget(list)->visualItemRect(Widget(list)->item(i)).center();
    ADD_FAILURE() << "no entry " << name;
    return {};
  }
  void ClickEntry(TFileListBox* list, const AnsiString& name) {
    QTest::mouseClick(Widget(list)->viewport(), Qt::LeftButton, {}, EntryAt(list, name));
  }
  void DoubleClickEntry(TFileListBox* list, const AnsiString& name) {
    DoubleClickAt(Widget(list)->viewport(), EntryAt(list, name));
  }
};

// Each case writes a file of one kind under one name, loads it into Img0, and checks the width
// shown and any exception message.
TEST_F(PicturesTest, PictureDisplayTriesEveryExtensionTextFoundInThePath) {
  const struct {
    const char* name;
    Kind kind;
    int shown;          // width shown afterwards; 1 is the picture shown before
    const char* error;  // the message that leaves LoadPicture
  } cases[] = {
      {"foto.jpg", Kind::Jpeg, 11, nullptr},
      {"foto.gif", Kind::Gif, 12, nullptr},
      {"foto.bmp", Kind::Bmp, 13, nullptr},
      {"foto.png", Kind::Png, 14, nullptr},
      {"MAIUSC.JPG", Kind::Jpeg, 1, nullptr},
      {"foto.jpeg", Kind::Jpeg, 1, nullptr},
      {"fotogif", Kind::Gif, 1, nullptr},
      {"foto.gif.jpg", Kind::Jpeg, 15, nullptr},  // the GIF attempt after it fails unseen
      {"foto.png.jpg", Kind::Jpeg, 1, "Error Reading File!"},
      {"foto.bmp.png", Kind::Png, 16, nullptr},
      {"foto.bmp.gif", Kind::Gif, 17, nullptr},
      {"foto.bmp.jpeg", Kind::Jpeg, 18, nullptr},  // the holder picks the JPEG class by the final extension
      {"foto.bmp.ico", Kind::Ico, 19, nullptr},
      {"ruim.jpg", Kind::Junk, 1, nullptr},
      {"ruim.bmp", Kind::Jpeg, 1, nullptr},
      {"ruim.gif", Kind::Png, 1, nullptr},
      {"ruim.png", Kind::Jpeg, 1, "Error Reading File!"},
  };
  for (const auto& c : cases) {
    // A case that expects width 1 still gets a 20-wide file, so a load that should not happen
    // would show as 20; "MAIUSC.JPG" is written 20 wide and must leave 1.
    Put(c.name, c.kind, c.shown > 1 ? c.shown : 20);
    // A 1x1 picture beforehand makes width 1 mean that Img0 was left as it was.
    form->Img0->Picture().SetSize(1, 1);
    try {
      form->LoadPicture(c.name, form->Img0);
      EXPECT_EQ(c.error, nullptr) << c.name;
    } catch (const Exception& e) {
      // When an exception comes where none is expected, its message is compared with "" and the
      // case fails.
      EXPECT_EQ(e.Message, c.error ? c.error : "") << c.name;
    }
    EXPECT_EQ(Shown(form->Img0), c.shown) << c.name;
  }

  // A missing file under these extensions, or an empty name, leaves Img0 at width 1 with no
  // exception; only the .png name throws.
  for (const char* missing : {"falta.jpg", "falta.bmp", "falta.gif", ""}) {
    form->LoadPicture(missing, form->Img0);
    EXPECT_EQ(Shown(form->Img0), 1) << missing;
  }
  try {
    form->LoadPicture("falta.png", form->Img0);
    FAIL();
  } catch (const Exception& e) {
    // The message carries the full path: GameDir, the name, and a closing "!".
    EXPECT_EQ(e.Message, "Error Opening File " + GameDir + "falta.png!");
  }
}

// A named pipe that no program writes, under a picture's name, is shown as a file that cannot be opened, at once.
TEST_F(PicturesTest, ANamedPipeUnderAPicturesNameIsNotWaitedOn) {
  // Only the .png case expects the open error; the others must return with no exception and leave
  // the 1x1 picture.
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"cano.png", "Error Opening File "},
      {"cano.jpg", nullptr},
      {"cano.gif", nullptr},
      {"cano.bmp", nullptr},
  };
  for (const auto& c : cases) {
    const NamedPipe pipe(GameDir + c.name);
    form->Img0->Picture().SetSize(1, 1);
    try {
      form->LoadPicture(c.name, form->Img0);
      EXPECT_EQ(c.error, nullptr) << c.name;
    } catch (const Exception& e) {
      // The expected message is built as the error text, then GameDir and the name, then "!".
      EXPECT_EQ(e.Message, c.error ? c.error + GameDir + c.name + "!" : "") << c.name;
    }
    EXPECT_EQ(Shown(form->Img0), 1) << c.name;
    // The message gives the reading of a pipe that is still Released after the load.
    EXPECT_FALSE(pipe.Released()) << c.name << ": the display waited on the pipe";
  }
}

// Both games hold the same 9x4 blue JPEG "foto.jpg"; only the folder name differs, yet under
// "Jogo.png" the load throws and keeps width 1, while under "Jogo.gif" it shows width 9.
TEST_F(PublisherTest, AnExtensionTextInTheGameFolderNameAppliesToEveryPicture) {
  MakeGame("Jogo.png");
  MakeGame("Jogo.gif");
  ClickOn(form->btAdvs);
  for (const char* game : {"Jogo.png", "Jogo.gif"}) {
    ChooseGame(game);
    QImage picture(QSize(9, 4), QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(GameDir + "foto.jpg"), "JPG"));
  }
  ChooseGame("Jogo.png");
  form->Img0->Picture().SetSize(1, 1);
  try {
    form->LoadPicture("foto.jpg", form->Img0);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Error Reading File!");
  }
  EXPECT_EQ(form->Img0->Picture().Width(), 1);
  ChooseGame("Jogo.gif");
  form->LoadPicture("foto.jpg", form->Img0);  // the GIF attempt after the JPEG fails unseen
  EXPECT_EQ(form->Img0->Picture().Width(), 9);
}

// Cases: no stored name shows 0, "main.jpg" shows 30, a missing file shows 0, and "CAPS.JPG",
// though it exists, shows 0 too; the caption always repeats the stored line.
TEST_F(PicturesTest, EnteringStep3ShowsTheStoredMainPicture) {
  Put("main.jpg", Kind::Jpeg, 30);
  Put("CAPS.JPG", Kind::Jpeg, 31);
  const struct {
    const char* line;
    int shown;
  } cases[] = {{"", 0}, {"main.jpg", 30}, {"gone.jpg", 0}, {"CAPS.JPG", 0}};
  for (const auto& c : cases) {
    Store(MainPictureLine, c.line);
    // Starting from 1x1 makes a 0 prove that entering step 3 empties Img0 itself.
    form->Img0->Picture().SetSize(1, 1);  // what an earlier visit showed
    GoTo(PageBanners);
    EXPECT_EQ(Shown(form->Img0), c.shown) << c.line;
    EXPECT_EQ(form->lbImg0->Caption(), c.line);
  }
  EXPECT_EQ(Lines(form->ImgFig0->Items()), (std::vector<AnsiString>{"CAPS.JPG", "main.jpg"}));
}

// Of these names, only a.jpg, B.JPG, cgif and d.png are listed: e.bmp, notas.txt, the dot-named
// .oculta.jpg and the folder pasta.jpg are left out.
TEST_F(PicturesTest, TheListsShowTheGameFolderAfreshAtEveryEntry) {
  for (const char* name : {"d.png", "a.jpg", "B.JPG", "cgif", "e.bmp", "notas.txt", ".oculta.jpg"})
    Put(name, Kind::Junk);
  MakeDir(GameDir + "pasta.jpg");
  GoTo(PageBanners);
  const std::vector<AnsiString> listed{"a.jpg", "B.JPG", "cgif", "d.png"};
  EXPECT_EQ(Lines(form->ImgFig0->Items()), listed);

  ClickEntry(form->ImgFig0, "cgif");
  // A file written while the page stays open does not reach the list, which still counts 4.
  Put("f.gif", Kind::Junk);
  EXPECT_EQ(form->ImgFig0->Items().Count(), 4);
  // Entering step 4 reads the folder, so all four banner lists now end with f.gif.
  GoTo(PageBanAux);
  std::vector<AnsiString> now = listed;
  now.push_back("f.gif");
  for (TFileListBox* list : {form->ImgFig1, form->ImgFig2, form->ImgFig3, form->ImgFig4})
    EXPECT_EQ(Lines(list->Items()), now) << list->Name();
  // Coming back to step 3 reads the folder again and drops the earlier choice of cgif, so
  // ItemIndex is -1.
  GoTo(PageBanners);
  EXPECT_EQ(Lines(form->ImgFig0->Items()), now);
  EXPECT_EQ(form->ImgFig0->ItemIndex(), -1);
}

TEST_F(PicturesTest, EnteringStep4ShowsTheStoredBanners) {
  Put("um.gif", Kind::Gif, 21);
  Put("tres.png", Kind::Png, 23);
  Store(BannerLine1, "um.gif");
  Store(BannerLine3, "tres.png");
  // Starting each banner from 1x1 makes the 0 widths for banners 2 and 4 prove the entry empties
  // controls with no stored name.
  for (TImage* image : {form->Img1, form->Img2, form->Img3, form->Img4}) image->Picture().SetSize(1, 1);
  GoTo(PageBanAux);
  EXPECT_EQ(Shown(form->Img1), 21);
  EXPECT_EQ(Shown(form->Img2), 0);
  EXPECT_EQ(Shown(form->Img3), 23);
  EXPECT_EQ(Shown(form->Img4), 0);
  const std::vector<AnsiString> captions{form->lbImg1->Caption(), form->lbImg2->Caption(), form->lbImg3->Caption(),
                                         form->lbImg4->Caption()};
  EXPECT_EQ(captions, (std::vector<AnsiString>{"um.gif", "", "tres.png", ""}));
}

// After a click on a.jpg, each Down moves one entry, and every picture passed is shown, captioned,
// held and saved to BannerLine1 in turn: widths 41, 42, 43.
TEST_F(PicturesTest, ArrowKeysInABannerListChooseEveryPicturePassed) {
  Put("a.jpg", Kind::Jpeg, 41);
  Put("b.gif", Kind::Gif, 42);
  Put("c.png", Kind::Png, 43);
  GoTo(PageBanAux);
  ClickEntry(form->ImgFig1, "a.jpg");
  const struct {
    const char* name;
    int width;
  } steps[] = {{"a.jpg", 41}, {"b.gif", 42}, {"c.png", 43}};
  for (const auto& s : steps) {
    EXPECT_EQ(Shown(form->Img1), s.width) << s.name;
    EXPECT_EQ(form->lbImg1->Caption(), s.name);
    EXPECT_EQ(form->Publication().Picture(1), s.name);
    EXPECT_EQ(Saved(BannerLine1), s.name);
    PressKey(form->ImgFig1, Qt::Key_Down);
  }
  // Banner 2 stays untouched and no message is shown, so the keys act only on their own banner.
  EXPECT_EQ(Shown(form->Img2), 0);
  EXPECT_EQ(Saved(BannerLine2), "");
  EXPECT_EQ(form->Msg->Caption(), "");
}

// In the main list a move shows the next picture only in the preview Imgx0; Img0, its caption and
// MainPictureLine stay empty.
TEST_F(PicturesTest, MovingThroughTheMainListOnlyPreviews) {
  Put("a.jpg", Kind::Jpeg, 41);
  Put("b.gif", Kind::Gif, 42);
  GoTo(PageBanners);
  ClickEntry(form->ImgFig0, "a.jpg");
  EXPECT_EQ(Shown(form->Imgx0), 41);
  PressKey(form->ImgFig0, Qt::Key_Down);
  EXPECT_EQ(Shown(form->Imgx0), 42);
  EXPECT_EQ(Shown(form->Img0), 0);
  EXPECT_EQ(form->lbImg0->Caption(), "");
  EXPECT_EQ(form->Publication().Picture(0), "");
  EXPECT_EQ(Saved(MainPictureLine), "");
}

TEST_F(PicturesTest, ADoubleClickChoosesTheMainPicture) {
  Put("a.jpg", Kind::Jpeg, 41);
  Put("b.gif", Kind::Gif, 42);
  GoTo(PageBanners);
  // A caption set beforehand lets the last check prove the double click writes no message.
  form->Msg->SetCaption("antes");
  DoubleClickEntry(form->ImgFig0, "b.gif");
  EXPECT_EQ(Shown(form->Imgx0), 42);
  EXPECT_EQ(Shown(form->Img0), 42);
  EXPECT_EQ(form->lbImg0->Caption(), "b.gif");
  EXPECT_EQ(form->Publication().Picture(0), "b.gif");
  EXPECT_EQ(Saved(MainPictureLine), "b.gif");
  EXPECT_EQ(form->Msg->Caption(), "antes");
}

TEST_F(PicturesTest, ClickingThePreviewChoosesTheNameSelectedNow) {
  Put("a.jpg", Kind::Jpeg, 41);
  Put("b.gif", Kind::Gif, 42);
  GoTo(PageBanners);
  DoubleClickEntry(form->ImgFig0, "a.jpg");
  ClickEntry(form->ImgFig0, "b.gif");
  ClickOn(form->Imgx0);
  EXPECT_EQ(Shown(form->Img0), 42);
  EXPECT_EQ(Saved(MainPictureLine), "b.gif");
  EXPECT_EQ(form->lbImg0->Caption(), "a.jpg");  // the caption keeps the earlier choice

  // Entering again clears the selection: the preview still shows b.gif, but a click on it stores no name.
  form->Publication().SetPicture(0, "a.jpg");
  GoTo(PageBanners);
  ClickOn(form->Imgx0);
  EXPECT_EQ(Shown(form->Imgx0), 42);
  EXPECT_EQ(Shown(form->Img0), 41);
  EXPECT_EQ(form->lbImg0->Caption(), "a.jpg");
  EXPECT_EQ(form->Publication().Picture(0), "");
  EXPECT_EQ(Saved(MainPictureLine), "");
}

TEST_F(PicturesTest, OnlyALeftClickMovesTheSelectionThatThePreviewStores) {
  Put("a.jpg", Kind::Jpeg, 41);
  Put("b.gif", Kind::Gif, 42);
  GoTo(PageBanners);
  ClickEntry(form->ImgFig0, "a.jpg");
  // Right and middle clicks on b.gif leave both the list's FileName and the preview on a.jpg, so
  // the later click on the preview stores a.jpg.
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(Widget(form->ImgFig0)->viewport(), button, {}, EntryAt(form->ImgFig0, "b.gif"));
    EXPECT_EQ(form->ImgFig0->FileName(), "a.jpg") << button;
    EXPECT_EQ(Shown(form->Imgx0), 41) << button;
  }
  ClickOn(form->Imgx0);
  EXPECT_EQ(Shown(form->Img0), 41);
  EXPECT_EQ(Saved(MainPictureLine), "a.jpg");
}

// An unreadable PNG raises the message box and leaves banner 2 with ok.jpg everywhere: picture,
// caption, memory and file.
TEST_F(PicturesTest, APngThatCannotBeReadLeavesThePreviousChoice) {
  Put("ok.jpg", Kind::Jpeg, 41);
  Put("ruim.png", Kind::Junk);
  GoTo(PageBanAux);
  ClickEntry(form->ImgFig2, "ok.jpg");
  ClickEntry(form->ImgFig2, "ruim.png");
  EXPECT_EQ(MessageBoxRecorder::Take(), (std::vector<AnsiString>{"Error Reading File!"}));
  EXPECT_EQ(Shown(form->Img2), 41);
  EXPECT_EQ(form->lbImg2->Caption(), "ok.jpg");
  EXPECT_EQ(form->Publication().Picture(2), "ok.jpg");
  EXPECT_EQ(Saved(BannerLine2), "ok.jpg");
}

TEST_F(PicturesTest, ANameThatShowsNothingIsStillChosen) {
  Put("ok.jpg", Kind::Jpeg, 41);
  Put("ruim.jpg", Kind::Junk);
  Put("CAPS.JPG", Kind::Jpeg, 44);
  Put("xgif", Kind::Gif, 45);
  GoTo(PageBanAux);
  // Each name first goes back to ok.jpg, so that width 41 stays shown, while the caption and
  // BannerLine3 take the name that shows nothing.
  for (const char* name : {"ruim.jpg", "CAPS.JPG", "xgif"}) {
    ClickEntry(form->ImgFig3, "ok.jpg");
    ClickEntry(form->ImgFig3, name);
    EXPECT_EQ(Shown(form->Img3), 41) << name;
    EXPECT_EQ(form->lbImg3->Caption(), name);
    EXPECT_EQ(Saved(BannerLine3), name);
  }
}

// Moving on to step 4 stops at the unreadable banner 1: banner 2's stored ok.jpg never loads, yet
// lbImg4 already has its name.
TEST_F(PicturesTest, AStoredPngThatCannotBeReadEndsTheEntryThere) {
  Put("ruim.png", Kind::Junk);
  Put("ok.jpg", Kind::Jpeg, 41);
  Store(BannerLine1, "ruim.png");
  Store(BannerLine2, "ok.jpg");
  Store(BannerLine4, "ok.jpg");
  GoTo(PageBanners);
  ClickOn(form->Label15);  // "próximo"
  EXPECT_EQ(MessageBoxRecorder::Take(), (std::vector<AnsiString>{"Error Reading File!"}));
  EXPECT_EQ(form->Abok1->PageIndex(), PageBanAux);
  EXPECT_EQ(Shown(form->Img2), 0);
  EXPECT_EQ(form->lbImg4->Caption(), "ok.jpg");  // every name is set before the first picture
}

TEST_F(PicturesTest, APublicationFileShortOfLinesEndsTheEntry) {
  TStrings& defs = form->Defs->Items();
  // Deletes lines from the end of the form's Defs items until count remain.
  auto keepLines = [&](int count) {
    while (defs.Count() > count) defs.Delete(defs.Count() - 1);
  };
  Put("a.jpg", Kind::Jpeg, 41);
  Store(MainPictureLine, "a.jpg");
  Store(BannerLine1, "a.jpg");
  // Visiting both steps first fills Img1 and Img0, so the 0 widths later show that a failed entry
  // empties them.
  GoTo(PageBanAux);
  GoTo(PageBanners);

  // With 5 lines left, reading index 5 fails with the message shown.
  keepLines(5);
  ClickOn(form->Label15);  // "próximo"
  EXPECT_EQ(MessageBoxRecorder::Take(), (std::vector<AnsiString>{"List index out of bounds (5)"}));
  EXPECT_EQ(Shown(form->Img1), 0);  // emptied, and never loaded
  EXPECT_EQ(form->lbImg1->Caption(), "a.jpg");

  Put("b.gif", Kind::Junk);  // listed only if step 3 reads its list again
  keepLines(2);
  // Going back with 2 lines left fails at index 2; the page still changes to step 3, and the
  // list's count of 2 takes in b.gif, written just before.
  ClickOn(form->Label21);  // "anterior"
  EXPECT_EQ(MessageBoxRecorder::Take(), (std::vector<AnsiString>{"List index out of bounds (2)"}));
  EXPECT_EQ(form->Abok1->PageIndex(), PageBanners);
  EXPECT_EQ(Shown(form->Img0), 0);
  EXPECT_EQ(form->lbImg0->Caption(), "a.jpg");
  EXPECT_EQ(form->ImgFig0->Items().Count(), 2);
}

// p.gif is 10 wide and red; each grab must be as wide as its control and red at both opposite
// corners, so the picture fills the whole control.
TEST_F(PicturesTest, PicturesAreStretchedOverTheirControls) {
  Put("p.gif", Kind::Gif, 10);
  Store(MainPictureLine, "p.gif");
  Store(BannerLine4, "p.gif");
  GoTo(PageBanAux);
  GoTo(PageBanners);
  for (TImage* image : {form->Img0, form->Img4}) {
    const QImage grabbed = image->Impl().widget->grab().toImage();
    ASSERT_EQ(grabbed.width(), image->Width());
    for (QPoint p : {QPoint(0, 0), QPoint(grabbed.width() - 1, grabbed.height() - 1)})
      EXPECT_EQ(grabbed.pixelColor(p), QColor(Qt::red)) << image->Name() << " at " << p.x() << "," << p.y();
  }
}
