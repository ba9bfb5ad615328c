// Step 1: the game search, the choice of a game, and the publication file.
#include <optional>

#include "Binding.h"
#include "Unit1pub.h"

namespace {

// A folder is a game when it holds these four files, tested in this order.
constexpr const char* kMarkerExtensions[] = {".ini", ".rgs", ".obx", ".obz"};

bool IsGameFolder(const AnsiString& productDir, const AnsiString& name) {
  for (const char* ext : kMarkerExtensions)
    if (!FileExists(productDir + name + "/" + name + ext)) return false;
  return true;
}

}  // namespace

void TForm1::BuildGamesPage(TPage* page) {
  Games = Make<TListBox>(page, "Games");
  Games->SetBounds(10, 10, 476, 421);
  TFont font;
  font.Name = "Courier New";
  font.Height = 19;
  font.Style = fsBold;
  font.Color = clBlack;
  Games->SetFont(font);
  Games->SetItemHeight(24);
  Games->SetColumns(2);
  Games->OnClick = Bind(this, &TForm1::GamesClick);

  font.Name = "Arial";
  font.Height = 16;
  font.Style = 0;
  font.Color = clGray;
  Label1 = MakeLabel(page, "Label1", 505, 17, "Nome do jogo:", font);
  font.Height = 19;
  font.Style = fsBold;
  font.Color = 6970411;
  Lb1 = MakeLabel(page, "Lb1", 505, 40, "...", font);
}

AnsiString TForm1::PublicationPath() const {
  return TPublication::PathFor(GameDir, GameName);
}

void TForm1::SavePublication() {
  Publication().Save(PublicationPath());
}

void TForm1::ListGames() {
  Advents->Directory = ExeDir;
  Advents->Update();
  Games->Items().Clear();
  const TStrings& folders = Advents->Items();
  for (int i = 0; i < folders.Count(); ++i)
    if (IsGameFolder(ExeDir, folders[i])) Games->Items().Add(folders[i]);
}

void TForm1::GamesClick(TObject*) {
  const AnsiString name = Games->Items().Get(Games->ItemIndex());
  const AnsiString dir = ExeDir + name + PathDelim;
  const AnsiString path = TPublication::PathFor(dir, name);
  // An existing file is read before anything changes, so that a file that cannot be read leaves the earlier game
  // chosen with its own lines, and no later save can write them into this game's file.
  std::optional<std::string> stored;
  if (FileExists(path)) stored = ReadFileBytes(path);

  GameName = name;
  Lb1->SetCaption(GameName);
  GameDir = dir;
  Lbx1->Show();
  TPublication publication = Publication();
  if (stored) {
    publication.LoadText(*stored);
  } else {
    publication.Reset();
    SavePublication();
    publication.Load(path);
  }
}
