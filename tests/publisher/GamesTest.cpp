// The game search, the choice of a game and its publication file.
#include <unistd.h>

#include <filesystem>

#include <QListWidget>
#include <QTest>

#include "PublisherFixture.h"
#include "qt/ControlImpl.h"

namespace {

// A fresh publication file holds sixteen lines ended by CR LF, eighty bytes in all. The four
// default colours are at indices 7 to 10 and the description is at index 11.
const std::string kNewFile =
    "1.0\r\n\r\n\r\n\r\n\r\n\r\n\r\n000000\r\n202020\r\nC0C0C0\r\n808080\r\nEste \xE9 o seu "
    "jogo...\r\n0\r\n\r\n\r\n\r\n";

}  // namespace

// Games are listed in case-insensitive order. A folder missing its .obz file, as delta is here, is
// not listed, nor is a hidden folder, a loose zeta.ini, or a folder whose .ini marker is itself a
// folder.
TEST_F(PublisherTest, FindsTheGamesInCaseInsensitiveOrder) {
  MakeGame("beta");
  MakeGame("Alfa");
  MakeGame("gama");
  MakeGame("delta");
  ::unlink((product / "delta/delta.obz").c_str());
  MakeGame(".eps");  // hidden
  WriteFile(product / "zeta.ini", "");
  MakeDir(product / "pasta");  // a folder whose marker is a folder is no game
  MakeDir(product / "pasta/pasta.ini");
  for (const char* ext : {".rgs", ".obx", ".obz"}) WriteFile(product / "pasta/pasta" + ext, "x");
  ClickOn(form->btAdvs);
  EXPECT_EQ(Lines(form->Games->Items()), (std::vector<AnsiString>{"Alfa", "beta", "gama"}));
}

// With no game found, the list stays empty and the next-step link Lbx1 stays hidden.
TEST_F(PublisherTest, AProductFolderWithoutGamesLeavesTheListEmpty) {
  MakeDir(product / "nada");
  ClickOn(form->btAdvs);
  EXPECT_EQ(form->Games->Items().Count(), 0);
  EXPECT_FALSE(form->Lbx1->Visible());
}

// Choosing a game sets GameName, GameDir with its trailing slash and the caption. When the game
// has no publication file, it writes the eighty-byte new file and loads its sixteen lines.
TEST_F(PublisherTest, ChoosingAGameCreatesItsEightyByteFile) {
  MakeGame("Alfa");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  EXPECT_EQ(GameName, "Alfa");
  EXPECT_EQ(GameDir, product.Path() + "/Alfa/");
  EXPECT_EQ(form->Lb1->Caption(), "Alfa");
  EXPECT_TRUE(form->Lbx1->Visible());
  const std::string bytes = ReadFile(product / "Alfa/Alfa.pub");
  EXPECT_EQ(bytes.size(), 80u);
  EXPECT_EQ(bytes, kNewFile);
  EXPECT_EQ(form->Publication().Count(), 16);
  EXPECT_EQ(form->Publication().Description(), "Este \xE9 o seu jogo...");
}

// A second choice of Alfa loads the file it created rather than writing it again. Choosing beta
// loads its two lines as they stand, and neither file changes.
TEST_F(PublisherTest, ChoosingAgainLoadsAndChoosingAnotherLeavesTheFirstFileAlone) {
  MakeGame("Alfa");
  MakeGame("beta");
  WriteFile(product / "beta/beta.pub", "1.0\r\nTitulo B\r\n");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  ChooseGame("Alfa");
  EXPECT_EQ(ReadFile(product / "Alfa/Alfa.pub"), kNewFile);
  EXPECT_EQ(form->Publication().Count(), 16);

  ChooseGame("beta");
  EXPECT_EQ(Lines(form->Defs->Items()), (std::vector<AnsiString>{"1.0", "Titulo B"}));
  EXPECT_EQ(ReadFile(product / "Alfa/Alfa.pub"), kNewFile);
  EXPECT_EQ(ReadFile(product / "beta/beta.pub"), "1.0\r\nTitulo B\r\n");  // loading writes nothing
}

// Right and middle clicks on the second entry leave the first one chosen.
TEST_F(PublisherTest, OnlyALeftClickMovesTheGameListSelection) {
  MakeGame("Alfa");
  MakeGame("beta");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  auto* list = static_cast<QListWidget*>(form->Games->Impl().widget.data());
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(form->Games->ItemIndex(), 0) << button;
    EXPECT_EQ(form->Lb1->Caption(), "Alfa") << button;
    EXPECT_EQ(GameName, "Alfa") << button;
  }
}

// Each Down press chooses a game, so beta, passed on the way, also gets its new file.
TEST_F(PublisherTest, ArrowKeysChooseEveryGamePassed) {
  MakeGame("Alfa");
  MakeGame("beta");
  MakeGame("gama");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  PressKey(form->Games, Qt::Key_Down);
  PressKey(form->Games, Qt::Key_Down);
  EXPECT_EQ(GameName, "gama");
  for (const char* g : {"Alfa", "beta", "gama"}) EXPECT_EQ(ReadFile(product / g + "/" + g + ".pub"), kNewFile) << g;
}

// Loading accepts bare LF line ends, and saving writes CR LF. A file with twenty lines, one of
// them 6000 characters long, is saved with every line kept and only the title line replaced.
TEST_F(PublisherTest, LineEndsAndLengthsRoundTrip) {
  MakeGame("Alfa");
  std::string lf, twenty;
  for (int i = 0; i < 16; ++i) lf += "l" + std::to_string(i) + "\n";
  WriteFile(product / "Alfa/Alfa.pub", lf);
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  EXPECT_EQ(form->Publication().Line(ReservedLine15), "l15");
  form->SavePublication();
  std::string crlf;
  for (int i = 0; i < 16; ++i) crlf += "l" + std::to_string(i) + "\r\n";
  EXPECT_EQ(ReadFile(product / "Alfa/Alfa.pub"), crlf);

  for (int i = 0; i < 20; ++i) twenty += (i == 3 ? std::string(6000, 'x') : "v" + std::to_string(i)) + "\r\n";
  WriteFile(product / "Alfa/Alfa.pub", twenty);
  ChooseGame("Alfa");
  EXPECT_EQ(form->Publication().Count(), 20);
  form->Publication().SetTitle("novo");
  form->SavePublication();
  std::string expected = twenty;
  expected.replace(expected.find("v1\r\n"), 4, "novo\r\n");
  EXPECT_EQ(ReadFile(product / "Alfa/Alfa.pub"), expected);
}

// A new search leaves the index at -1, so GamesClick fails with a list error and the earlier
// choice and its sixteen lines stay.
TEST_F(PublisherTest, AClickWithNoSelectionChangesNothing) {
  MakeGame("Alfa");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  ClickOn(form->btAdvs);  // a new search leaves no entry selected
  RunGuarded([&] { form->GamesClick(form->Games); });
  EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{"List index out of bounds (-1)"});
  EXPECT_EQ(GameName, "Alfa");
  EXPECT_EQ(form->Publication().Count(), 16);
}

// A folder in the file's place cannot be replaced, and this is reported. The choice still takes
// effect, with the sixteen default lines in memory.
TEST_F(PublisherTest, AFileThatCannotBeCreatedIsReported) {
  MakeGame("Alfa");
  MakeDir(product / "Alfa/Alfa.pub");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  EXPECT_EQ(MessageBoxRecorder::Take(),
            std::vector<AnsiString>{"Cannot create file " + product.Path() + "/Alfa/Alfa.pub"});
  EXPECT_EQ(GameName, "Alfa");
  EXPECT_TRUE(form->Lbx1->Visible());
  EXPECT_EQ(form->Publication().Count(), 16);
}

TEST_F(PublisherTest, AFileThatCannotBeReadKeepsTheEarlierChoice) {
  MakeGame("Alfa");
  MakeGame("beta");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  // A file whose every read fails, even for root.
  ASSERT_EQ(::symlink("/proc/self/mem", (product / "beta/beta.pub").c_str()), 0);
  ChooseGame("beta");
  EXPECT_EQ(MessageBoxRecorder::Take(),
            std::vector<AnsiString>{"Cannot open file " + product.Path() + "/beta/beta.pub"});
  // A failed read leaves everything from the earlier choice: the name, the folder, the caption and
  // the loaded lines.
  EXPECT_EQ(GameName, "Alfa");
  EXPECT_EQ(GameDir, product.Path() + "/Alfa/");
  EXPECT_EQ(form->Lb1->Caption(), "Alfa");
  EXPECT_EQ(form->Publication().Count(), 16);
}

TEST_F(PublisherTest, AShortFileLoadsAsItIsAndAMissingLineIsReported) {
  MakeGame("Alfa");
  WriteFile(product / "Alfa/Alfa.pub", "1.0\r\nT\r\n");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  EXPECT_EQ(form->Publication().Count(), 2);
  ClickOn(form->Lbx1);
  form->Label7->Show();
  // Each page that reads a line the file lacks stops its set-up there; the page is still shown.
  const struct {
    TLabel* link;
    int page;
    const char* message;
  } steps[] = {
      {form->Label7, PageBanners, "List index out of bounds (2)"},
      {form->Label15, PageBanAux, "List index out of bounds (3)"},
      {form->Label22, PageTexto, "List index out of bounds (11)"},
  };
  for (const auto& s : steps) {
    ClickOn(s.link);
    EXPECT_EQ(form->Abok1->PageIndex(), s.page);
    EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{s.message});
  }
  EXPECT_EQ(form->edTit->Text(), "T");
  EXPECT_EQ(ReadFile(product / "Alfa/Alfa.pub"), "1.0\r\nT\r\n");  // nothing was written
}

// The 200-byte title cannot fit under the 100-byte limit, so the save throws EFCreateError and the
// stored file keeps its earlier eighty bytes.
TEST_F(PublisherTest, ASaveThatFailsLeavesTheStoredFileWhole) {
  MakeGame("Alfa");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  form->Publication().SetTitle(std::string(200, 't'));
  {
    const FileSizeLimit limit(100);
    try {
      form->SavePublication();
      ADD_FAILURE() << "the save should fail";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message, "Cannot create file " + product.Path() + "/Alfa/Alfa.pub");
    }
  }
  EXPECT_EQ(ReadFile(product / "Alfa/Alfa.pub"), kNewFile);
}

// Once the game's folder is removed, every page that lists it fails with "I/O error 3", but it is
// still shown.
TEST_F(PublisherTest, AGameFolderThatIsGoneStopsThePagesThatListIt) {
  MakeGame("Alfa");
  ClickOn(form->btAdvs);
  ChooseGame("Alfa");
  std::filesystem::remove_all(product / "Alfa");
  for (int page : {PageBanners, PageBanAux, PageUpload}) {
    form->Abok1->SetPageIndex(PageAdvents);
    RunGuarded([&] { form->Abok1->SetPageIndex(page); });
    EXPECT_EQ(form->Abok1->PageIndex(), page);
    EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{"I/O error 3"}) << page;
  }
}
