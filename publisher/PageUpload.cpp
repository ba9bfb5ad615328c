// Step 8: the zip choice and the publish sequence.
#include "Application.h"
#include "Binding.h"
#include "Busy.h"
#include "CanonicalName.h"
#include "Look.h"
#include "PublishPicture.h"
#include "Unit1pub.h"

namespace {

constexpr int kPublishSteps = 8;  // the data with the names, five pictures, the report, the zip

// The picture lines hold bare names of the game folder's files; a line that someone else prepared may hold a path
// that leads elsewhere. Such a name ends the run before anything is copied or sent, with the error of a missing file.
void RefuseNamesOutsideTheGame(const TPublishedGame& game, const TPublication& publication) {
  for (int slot = 0; slot < PictureSlots; ++slot) {
    const AnsiString name = Trim(publication.Picture(slot));
    if (name.empty() || PlainFileName(name)) continue;
    const AnsiString canonical = CanonicalPictureName(game.Name, slot, name);
    if (canonical == name) RaiseOpenFileError(game.Dir + name);
    RaiseCopyFileError(game.Dir + name, game.Dir + canonical);
  }
}

}  // namespace

void TForm1::BuildUploadPage(TPage* upload) {
  Label48 = MakeLabel(upload, "Label48", 10, 12, "Selecione o zip com os arquivos", MakeFont("Arial", 19, 0, TextGrey));

  Zips = Make<TFileListBox>(upload, "Zips");
  Zips->SetBounds(20, 50, 161, 181);
  Zips->Mask = "*.zip";
  Zips->SetColor(ListGrey);
  Zips->SetFont(MakeFont("Arial", 16, 0, clWindowText));
  Zips->SetItemHeight(22);
  Zips->OnClick = Bind(this, &TForm1::ZipsClick);

  lbZip = Make<TLabel>(upload, "lbZip");
  lbZip->SetAutoSize(false);
  lbZip->SetBounds(190, 65, 156, 22);
  lbZip->SetColor(NameGrey);
  lbZip->SetFont(MakeFont("Courier New", 19, fsBold, clWindowText));

  Publicar = Make<TImage>(upload, "Publicar");
  Publicar->SetBounds(280, 215, 450, 214);
  Publicar->SetCursor(TCursor::crDrag);
  DrawPublishPicture(Publicar->Picture());
  Publicar->OnClick = Bind(this, &TForm1::PublicarClick);
  Publicar->Hide();
}

void TForm1::EnterUpload() {
  Zips->Directory = GameDir;
  Zips->Update();
  lbZip->SetCaption("");
  Publicar->Hide();
}

void TForm1::ZipsClick(TObject*) {
  lbZip->SetCaption(Zips->FileName());
  Publicar->Show();
  Publication().SetZipName(lbZip->Caption());
  SavePublication();
}

void TForm1::CopyGameFile(const AnsiString& Source, const AnsiString& Dest) {
  // A copy that fails raises and ends the run: sending the canonical name then would send an older file of that name.
  CopyFileOverwrite(Source, Dest);
}

// Every run ends alike, also when an exception ends it, so the window never stays looking busy: the bar and the
// publish picture go, the lamp turns maroon, and publishing again needs a new choice of the zip.
void TForm1::EndPublishRun() {
  G1->Hide();
  Led->SetBrushColor(clMaroon);
  Publicar->Hide();
  lbZip->SetCaption("");
  requestRunning_ = false;
}

void TForm1::PublicarClick(TObject*) {
  // One request at a time on the shared client: a click handled between the stages would start a run inside this one.
  if (requestRunning_) return;
  requestRunning_ = true;
  struct Closing {
    TForm1* form;
    ~Closing() { form->EndPublishRun(); }
  } closing{this};
  // Input that arrives during the run is dropped, so nothing changes the game or its files under it.
  const TBusyWindow busy;
  const TPublishedGame game{GameName, GameDir};

  G1->SetMaxValue(kPublishSteps);
  G1->SetProgress(1);
  G1->Show();
  Led->SetBrushColor(clLime);
  Msg->SetCaption("Atualizando dados do jogo...");
  ProcessPendingMessages();

  TPublication publication = Publication();
  RefuseNamesOutsideTheGame(game, publication);
  for (int slot = 0; slot < PictureSlots; ++slot) {
    const AnsiString name = Trim(publication.Picture(slot));
    const AnsiString canonical = CanonicalPictureName(game.Name, slot, name);
    if (canonical != name) CopyGameFile(game.Dir + name, game.Dir + canonical);
    publication.SetPicture(slot, canonical);
    ProcessPendingMessages();
  }
  publication.Save(TPublication::PathFor(game.Dir, game.Name));

  AnsiString reply;
  UploadGameData(game, reply);
  if (reply != "Ok") return;

  Msg->SetCaption("Atualizando as Imagens...");
  bool picturesSent = true;
  int missing = -1;  // the first slot without a picture
  for (int slot = 0; slot < PictureSlots; ++slot) {
    const AnsiString name = publication.Picture(slot);
    G1->AddProgress(1);
    ProcessPendingMessages();
    if (name.empty()) {
      if (missing < 0) missing = slot;
      picturesSent = false;
      continue;
    }
    UploadFile(game, name, reply);
    if (reply != "Ok") picturesSent = false;  // the other pictures still go
  }
  if (missing >= 0) Msg->SetCaption("Falta a imagem " + IntToStr(missing) + ".");
  if (!picturesSent) return;

  Msg->SetCaption("Atualizando o relatórtio...");
  G1->AddProgress(1);
  ProcessPendingMessages();
  UploadText(game, game.Name + ".rel", reply);
  if (reply != "Ok") return;

  Msg->SetCaption("Atualizando pacote zip...");
  const AnsiString zip = Trim(lbZip->Caption());
  const AnsiString canonicalZip = CanonicalZipName(game.Name);
  if (canonicalZip != zip) CopyGameFile(game.Dir + zip, game.Dir + canonicalZip);
  G1->AddProgress(1);
  ProcessPendingMessages();
  UploadFile(game, canonicalZip, reply);
  if (reply == "Ok") Msg->SetCaption("Publicação completa do jogo foi um sucesso!!!");
}
