// Steps 3 and 4: the main picture and the four banners, and the picture display they share.
#include <utility>

#include "Binding.h"
#include "GIFImage.h"
#include "JPEGImage.h"
#include "Look.h"
#include "PngUnit.h"
#include "TabOrder.h"
#include "Unit1pub.h"

namespace {

constexpr const char* kPictureMask = "*.jpg;*gif;*png";

bool Contains(const AnsiString& text, const char* part) {
  return text.find(part) != AnsiString::npos;
}

// Points the list at the game folder and reads it again from disk, which also clears its selection.
void RefreshList(TFileListBox* list, const AnsiString& gameDir) {
  list->Directory = gameDir;
  list->Update();
}

}  // namespace

TImage* TForm1::MakePicture(TWinControl* page, const char* name, int left, int top, int width, int height) {
  auto* image = Make<TImage>(page, name);
  image->SetBounds(left, top, width, height);
  image->SetStretch(true);
  return image;
}

TFileListBox* TForm1::MakePictureList(TWinControl* page, const char* name, int left, int top, int width, int height) {
  auto* list = Make<TFileListBox>(page, name);
  list->SetBounds(left, top, width, height);
  list->SetColor(ListGrey);
  list->SetFont(MakeFont("Arial", 16, 0, clWindowText));
  list->SetItemHeight(22);
  list->Mask = kPictureMask;
  return list;
}

// The name of a chosen picture, under it.
TLabel* TForm1::MakeNameLabel(TWinControl* page, const char* name, int left, int top, int width) {
  auto* label = Make<TLabel>(page, name);
  label->SetAutoSize(false);
  label->SetBounds(left, top, width, 22);
  label->SetColor(NameGrey);
  label->SetFont(MakeFont("Courier New", 19, fsBold, clWindowText));
  return label;
}

TLabel* TForm1::MakeWrappedLabel(TWinControl* page, const char* name, int left, int top, int width, int height,
                                 const AnsiString& caption, const TFont& font) {
  auto* label = Make<TLabel>(page, name);
  label->SetTransparent(true);
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetBounds(left, top, width, height);
  label->SetFont(font);
  label->SetCaption(caption);
  return label;
}

// Shows a stored choice; a name whose file is gone leaves the picture empty.
void TForm1::ShowStoredPicture(const AnsiString& name, TImage* image) {
  if (name.empty()) return;
  if (FileExists(GameDir + name))
    LoadPicture(name, image);
  else
    image->ClearPicture();
}

// Shows the list's selected name in the slot's picture, stores it in the slot's line and saves the publication file;
// label, when given, names the choice. A picture that cannot be shown as PNG stops it before anything is stored.
void TForm1::ChoosePicture(TFileListBox* list, TImage* image, int slot, TLabel* label) {
  // The entry is the bare name: cutting a joined path at ":" or a backslash would break names that hold them here.
  const AnsiString name = list->FileName();
  LoadPicture(name, image);
  Publication().SetPicture(slot, name);
  if (label) label->SetCaption(name);
  SavePublication();
}

void TForm1::BuildPicturePages(TPage* banners, TPage* banAux) {
  const TFont instruction = MakeFont("Arial", 19, 0, TextGrey);

  Img0 = MakePicture(banners, "Img0", 0, 0, 300, 400);
  Label17 = MakeWrappedLabel(banners, "Label17", 310, 12, 296, 49,
                             "Selecione a imagem principal da publicação (300 x 400)...", instruction);
  ImgFig0 = MakePictureList(banners, "ImgFig0", 310, 65, 206, 336);
  ImgFig0->OnClick = Bind(this, &TForm1::ImgFig0Click);
  ImgFig0->OnDblClick = Bind(this, &TForm1::ImgFig0DblClick);
  Imgx0 = MakePicture(banners, "Imgx0", 525, 65, 75, 100);
  Imgx0->OnClick = Bind(this, &TForm1::Imgx0Click);
  Label13 = MakeWrappedLabel(banners, "Label13", 525, 177, 206, 69,
                             "Clique duplo na listagem ou clique na figura acima para selecionar.",
                             MakeFont("Arial", 16, fsItalic, TextGrey));
  lbImg0 = MakeNameLabel(banners, "lbImg0", 525, 265, 186);

  Label18 = MakeLabel(banAux, "Label18", 10, 12, "Selecione os 4 banners auxiliares do jogo (200 x 100):", instruction);
  TImage** pictures[] = {&Img1, &Img2, &Img3, &Img4};
  TLabel** names[] = {&lbImg1, &lbImg2, &lbImg3, &lbImg4};
  TFileListBox** lists[] = {&ImgFig1, &ImgFig2, &ImgFig3, &ImgFig4};
  void (TForm1::*const handlers[])(TObject*) = {&TForm1::ImgFig1Click, &TForm1::ImgFig2Click, &TForm1::ImgFig3Click,
                                                &TForm1::ImgFig4Click};
  for (int k = 0; k < 4; ++k) {
    const int left = 185 * k;
    const AnsiString digit = IntToStr(k + 1);
    *pictures[k] = MakePicture(banAux, ("Img" + digit).c_str(), left, 65, 180, 92);
    *names[k] = MakeNameLabel(banAux, ("lbImg" + digit).c_str(), left, 160, 180);
    *lists[k] = MakePictureList(banAux, ("ImgFig" + digit).c_str(), left, 195, 160, 210);
    (*lists[k])->OnClick = Bind(this, handlers[k]);
  }
  SetTabOrder({ImgFig1, ImgFig2, ImgFig3, ImgFig4});
}

void TForm1::LoadPicture(const AnsiString& FileName, TImage* Image) {
  const AnsiString path = GameDir + FileName;
  // Each test looks anywhere in the whole path, case-sensitively, and every test that matches runs, in this order;
  // the last branch that succeeds decides what is shown. Only the PNG loader's errors get out.
  if (Contains(path, ".png")) {
    TBitmap bitmap;
    LoadPngBitmap(path, bitmap);
    Image->Picture() = std::move(bitmap);
  }
  if (Contains(path, ".jpg")) {
    try {
      TJPEGImage jpeg;
      jpeg.LoadFromFile(path);
      Image->Picture() = std::move(jpeg).Bitmap();
    } catch (...) {
    }
  }
  if (Contains(path, ".bmp")) {
    try {
      Image->LoadFromFile(path);
    } catch (...) {
    }
  }
  if (Contains(path, ".gif")) {
    try {
      TGIFImage gif;
      gif.LoadFromFile(path);
      Image->Picture() = std::move(gif).Bitmap();
    } catch (...) {
    }
  }
}

void TForm1::EnterBanners() {
  Img0->ClearPicture();
  RefreshList(ImgFig0, GameDir);
  lbImg0->SetCaption(Publication().Picture(0));
  ShowStoredPicture(Publication().Picture(0), Img0);
}

void TForm1::EnterBanAux() {
  TImage* const pictures[] = {Img1, Img2, Img3, Img4};
  TLabel* const names[] = {lbImg1, lbImg2, lbImg3, lbImg4};
  TFileListBox* const lists[] = {ImgFig1, ImgFig2, ImgFig3, ImgFig4};
  for (TImage* picture : pictures) picture->ClearPicture();
  // Every list and name is set before the first banner is loaded.
  for (int k = 0; k < 4; ++k) {
    RefreshList(lists[k], GameDir);
    names[k]->SetCaption(Publication().Picture(k + 1));
  }
  for (int k = 0; k < 4; ++k) ShowStoredPicture(Publication().Picture(k + 1), pictures[k]);
}

void TForm1::ImgFig0Click(TObject*) {
  LoadPicture(ImgFig0->FileName(), Imgx0);
}

void TForm1::ImgFig0DblClick(TObject*) {
  ChoosePicture(ImgFig0, Img0, 0, lbImg0);
}

void TForm1::Imgx0Click(TObject*) {
  // The name selected now, not the one last previewed; the caption keeps the earlier choice.
  ChoosePicture(ImgFig0, Img0, 0, nullptr);
}

void TForm1::ImgFig1Click(TObject*) {
  ChoosePicture(ImgFig1, Img1, 1, lbImg1);
}

void TForm1::ImgFig2Click(TObject*) {
  ChoosePicture(ImgFig2, Img2, 2, lbImg2);
}

void TForm1::ImgFig3Click(TObject*) {
  ChoosePicture(ImgFig3, Img3, 3, lbImg3);
}

void TForm1::ImgFig4Click(TObject*) {
  ChoosePicture(ImgFig4, Img4, 4, lbImg4);
}
