// Names at the edges: accented product, game and picture names all the way from the list to the upload, and names
// that the window cannot hold, which its lists leave out.
#include <QImage>
#include <QListWidget>
#include <QTest>

#include "AnsiText.h"
#include "PictureWriter.h"
#include "ServiceFixture.h"

namespace {

constexpr int kWidth = 7;

void SavePicture(const AnsiString& path, const char* format) {
  const std::string native = AnsiToUtf8(path);
  if (std::string_view(format) == "GIF")
    return WriteGif(native, kWidth, 3, {Solid(0, 0, kWidth, 3, 0)}, {{0, 0, 255}, {0, 0, 0}});
  QImage picture(QSize(kWidth, 3), QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString(native), format)) << native;
}

struct NamesRow {
  const char* name;
  const char* productFolder;  // a subfolder of the temporary folder that holds the program; "" for none
  const char* game;
  const char* picture;
  const char* format;
};

// Test listings show the row's name rather than its bytes.
void PrintTo(const NamesRow& row, std::ostream* out) {
  *out << row.name;
}

// Windows-1252 text: "\xE7\xE3" is "çã".
const NamesRow kNamesRows[] = {
    {"Plain", "", "Alfa", "capa.png", "PNG"},
    {"AccentedGame", "", "A\xE7\xE3o", "capa.png", "PNG"},
    {"AccentedPicture", "", "Alfa", "capa-a\xE7\xE3o.png", "PNG"},
    {"AccentedProductFolder", "Pasta A\xE7\xE3o", "Alfa", "capa.png", "PNG"},
    {"AccentedEverywherePng", "Pasta A\xE7\xE3o", "A\xE7\xE3o", "capa-a\xE7\xE3o.png", "PNG"},
    {"AccentedEverywhereJpeg", "Pasta A\xE7\xE3o", "A\xE7\xE3o", "capa-a\xE7\xE3o.jpg", "JPG"},
    {"AccentedEverywhereGif", "Pasta A\xE7\xE3o", "A\xE7\xE3o", "capa-a\xE7\xE3o.gif", "GIF"},
};

}  // namespace

class PictureNamesTest : public ServiceTest, public ::testing::WithParamInterface<NamesRow> {
 protected:
  QListWidget* Widget(TListBox* list) { return static_cast<QListWidget*>(list->Impl().widget.data()); }
  void ClickEntry(TListBox* list, const AnsiString& name) {
    for (int i = 0; i < list->Items().Count(); ++i)
      if (list->Items()[i] == name)
        return QTest::mouseClick(Widget(list)->viewport(), Qt::LeftButton, {},
                                 Widget(list)->visualItemRect(Widget(list)->item(i)).center());
    FAIL() << "no entry " << name;
  }
};

TEST_P(PictureNamesTest, APictureIsShownChosenPreviewedAndSent) {
  const NamesRow& row = GetParam();
  AnsiString productDir = product.Path() + "/";
  if (*row.productFolder) productDir += AnsiString(row.productFolder) + "/";
  ExeDir = productDir;
  const AnsiString gameDir = productDir + row.game + "/";
  MakeDir(AnsiToUtf8(gameDir));
  for (const char* ext : {".ini", ".rgs", ".obx", ".obz"}) WriteFile(AnsiToUtf8(gameDir + row.game + ext), "x");
  SavePicture(gameDir + row.picture, row.format);

  ClickOn(form->btAdvs);
  ClickEntry(form->Games, row.game);
  ASSERT_EQ(GameDir, gameDir);

  // Step 3: the list shows the name, a click previews it and a click on the preview chooses it.
  GoTo(PageBanners);
  ClickEntry(form->ImgFig0, row.picture);
  EXPECT_EQ(form->Imgx0->Picture().Width(), kWidth);
  ClickOn(form->Imgx0);
  EXPECT_EQ(form->Img0->Picture().Width(), kWidth);
  TStringList saved;
  saved.LoadFromFile(gameDir + row.game + ".pub");
  EXPECT_EQ(saved[MainPictureLine], row.picture);

  // The preview card.
  GoTo(PageDefs);
  EXPECT_EQ(form->Imagem->Picture().Width(), kWidth);

  // The upload of that picture.
  form->lgNome->SetText("Ana");
  form->lgSenha->SetText("s");
  AnsiString reply;
  form->UploadFile(row.picture, reply);
  const auto request = service->LastRequest();
  EXPECT_EQ(request.Param("Arq"), row.picture);
  ASSERT_EQ(request.Parts.size(), 1u);
  EXPECT_EQ(request.Parts[0].FileName, gameDir + row.picture);
  EXPECT_EQ(request.Parts[0].Bytes, ReadFile(AnsiToUtf8(gameDir + row.picture)));
}

INSTANTIATE_TEST_SUITE_P(Names, PictureNamesTest, ::testing::ValuesIn(kNamesRows),
                         [](const ::testing::TestParamInfo<NamesRow>& info) { return info.param.name; });

// File names as the file system holds them (UTF-8 or not); each either has a faithful Windows-1252 form or none.
struct OddName {
  std::string onDisk;
  const char* listed;  // the entry shown; nullptr when the name is not offered
};

const OddName kOddNames[] = {
    {U8(u8"a\u00E7\u00E3o"), "a\xE7\xE3o"},
    {U8(u8"\u20ACuro"), "\x80uro"},
    {"p\xE9_latin1", nullptr},        // Latin-1, not UTF-8
    {U8(u8"\u4E2D\u6587"), nullptr},  // outside Windows-1252
    {"x\xC0\xAFy", nullptr},          // an overlong "/"
    {"linha\nquebrada", nullptr},
    {"retorno\rfinal", nullptr},
    {"com?pergunta", "com?pergunta"},  // a real "?" is a name like any other
};

TEST_F(PublisherTest, NamesWithoutAFaithfulFormAreNotOffered) {
  // Game folders.
  std::vector<AnsiString> games;
  for (const OddName& n : kOddNames) {
    MakeDir(product / n.onDisk);
    for (const char* ext : {".ini", ".rgs", ".obx", ".obz"}) WriteFile(product / n.onDisk + "/" + n.onDisk + ext, "x");
    if (n.listed) games.push_back(n.listed);
  }
  MakeGame("Alfa");
  games.push_back("Alfa");
  ClickOn(form->btAdvs);
  std::vector<AnsiString> shown = Lines(form->Games->Items());
  std::sort(games.begin(), games.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, games);

  // Pictures and zips in the chosen game's folder.
  ChooseGame("Alfa");
  std::vector<AnsiString> pictures, zips;
  for (const OddName& n : kOddNames) {
    WriteFile(product / "Alfa/" + n.onDisk + ".jpg", "x");
    WriteFile(product / "Alfa/" + n.onDisk + ".zip", "x");
    if (!n.listed) continue;
    pictures.push_back(AnsiString(n.listed) + ".jpg");
    zips.push_back(AnsiString(n.listed) + ".zip");
  }
  form->Abok1->SetPageIndex(PageBanners);
  shown = Lines(form->ImgFig0->Items());
  std::sort(pictures.begin(), pictures.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, pictures);
  form->Abok1->SetPageIndex(PageUpload);
  shown = Lines(form->Zips->Items());
  std::sort(zips.begin(), zips.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, zips);
}
