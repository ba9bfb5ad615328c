// Step 7: the presentation card, its four colours, and the palette that picks them.
#include "Binding.h"
#include "ColourText.h"
#include "Look.h"
#include "Palette.h"
#include "TabOrder.h"
#include "Unit1pub.h"

namespace {

// One of the card's four colours: its line, its hex box, its swatch, and the part of the card it paints (the card's
// fill and outline, or a label's text).
struct ColourRole {
  PublicationLine line;
  TEdit* box;
  TShape* swatch;
  TShape* card;
  TLabel* label;
  const char* fallback;  // shown, applied and sent while the line is empty
};

ColourRole Background(const TForm1& f) {
  return {BackgroundColorLine, f.crFnd, f.ShFnd, f.Fnd, nullptr, "D0D0D0"};
}
ColourRole TextColour(const TForm1& f) {
  return {TextColorLine, f.crTxt, f.ShTxt, nullptr, f.Txt, "202020"};
}
ColourRole TitleColour(const TForm1& f) {
  return {TitleColorLine, f.crTit, f.ShTit, nullptr, f.Tit, "000000"};
}
ColourRole PriceColour(const TForm1& f) {
  return {PriceColorLine, f.crPrc, f.shPrc, nullptr, f.Prc, "808080"};
}

// The card takes the colour from the swatch, so the two never disagree.
void PaintCard(const ColourRole& role) {
  const TColor color = role.swatch->Brush().Color;
  if (role.card) {
    role.card->SetPenColor(color);
    role.card->SetBrushColor(color);
  } else {
    role.label->SetFontColor(color);
  }
}

void ShowStoredColour(const TForm1& f, const ColourRole& role) {
  AnsiString text = f.Defs->Items().Get(role.line);
  if (text.empty()) text = role.fallback;
  role.box->SetText(text);
  role.swatch->SetBrushColor(PaintedColor(ReadColorText(text)));
  PaintCard(role);
}

// A press on a swatch gives its colour the one held in Sh0.
void ApplyHeldColour(TForm1& f, const ColourRole& role) {
  const TColor held = f.Sh0->Brush().Color;
  const AnsiString text = ColorText(held);
  role.swatch->SetBrushColor(held);
  role.box->SetText(text);
  f.Defs->Items().Put(role.line, text);
  PaintCard(role);
  f.SavePublication();
}

// Enter stores the box's text as typed, even when it turns out not to be a colour: the reading raises after that.
void ConfirmTypedColour(TForm1& f, const ColourRole& role, char key) {
  if (key != 13) return;
  f.Defs->Items().Put(role.line, role.box->Text());
  role.swatch->SetBrushColor(PaintedColor(ReadColorText(f.Defs->Items().Get(role.line))));
  PaintCard(role);
  f.SavePublication();
}

constexpr const char* kPriceText = "Preço R$ 0,00";  // no price is stored or sent

}  // namespace

void TForm1::BuildPreviewPage(TPage* defs) {
  Shape3 = Make<TShape>(defs, "Shape3");
  Shape3->SetBounds(0, 0, 630, 385);
  Shape3->SetBrushColor(12903410);
  Fnd = Make<TShape>(defs, "Fnd");
  Fnd->SetBounds(15, 15, 600, 351);

  TImage** banners[] = {&Imgx1, &Imgx2, &Imgx3, &Imgx4};
  for (int i = 0; i < 4; ++i) {
    TImage* banner = Make<TImage>(defs, "Imgx" + IntToStr(i + 1));
    banner->SetBounds(25 + 150 * i, 295, 130, 61);
    banner->SetStretch(true);
    *banners[i] = banner;
  }
  Imagem = Make<TImage>(defs, "Imagem");
  Imagem->SetBounds(25, 35, 166, 241);
  Imagem->SetStretch(true);

  Txt = MakeLabel(defs, "Txt", 200, 85, "", MakeFont("Arial", 19, 0, clWindowText));
  Txt->SetAutoSize(false);
  Txt->SetWordWrap(true);
  Txt->SetBounds(200, 85, 401, 151);
  Tit = MakeLabel(defs, "Tit", 200, 35, "", MakeFont("Arial", 24, fsBold, clWindowText));
  Tit->SetAutoSize(false);
  Tit->SetWordWrap(true);
  Tit->SetBounds(200, 35, 401, 41);
  Prc = MakeLabel(defs, "Prc", 200, 245, "", MakeFont("Arial", 19, fsBold, clWindowText));

  Cores = Make<TImage>(defs, "Cores");
  Cores->SetBounds(637, 65, PaletteSize, PaletteSize);
  Cores->SetCursor(TCursor::crCross);
  Cores->OnMouseDown = Bind(this, &TForm1::CoresMouseDown);
  DrawPalette(Cores->Picture());
  Sh0 = Make<TShape>(defs, "Sh0");
  Sh0->SetBounds(700, 65, 31, 60);

  const TFont captionFont = MakeFont("Arial", 15, 0, TextGrey);
  Label37 = MakeLabel(defs, "Label37", 637, 128, "selec uma cor", captionFont);

  using MouseHandler = void (TForm1::*)(TObject*, TMouseButton, TShiftState, int, int);
  using KeyHandler = void (TForm1::*)(TObject*, char&);
  const struct {
    int top;
    TEdit** box;
    const char* boxName;
    KeyHandler keyPress;
    TShape** swatch;
    const char* swatchName;
    MouseHandler press;
    TLabel** caption;
    const char* captionName;
    const char* captionText;
  } rows[] = {
      {160, &crFnd, "crFnd", &TForm1::crFndKeyPress, &ShFnd, "ShFnd", &TForm1::ShFndMouseDown, &Label44, "Label44",
       "cor do fundo"},
      {220, &crTit, "crTit", &TForm1::crTitKeyPress, &ShTit, "ShTit", &TForm1::ShTitMouseDown, &Label46, "Label46",
       "cor do título"},
      {280, &crTxt, "crTxt", &TForm1::crTxtKeyPress, &ShTxt, "ShTxt", &TForm1::ShTxtMouseDown, &Label45, "Label45",
       "cor do texto"},
      {340, &crPrc, "crPrc", &TForm1::crPrcKeyPress, &shPrc, "shPrc", &TForm1::shPrcMouseDown, &Label47, "Label47",
       "cor do preço"},
  };
  const TFont boxFont = MakeFont("Courier New", 16, fsBold, clWindowText);
  for (const auto& row : rows) {
    TEdit* box = Make<TEdit>(defs, row.boxName);
    box->SetBounds(637, row.top, 68, 20);
    box->SetFont(boxFont);
    box->OnKeyPress = Bind(this, row.keyPress);
    *row.box = box;
    TShape* swatch = Make<TShape>(defs, row.swatchName);
    swatch->SetBounds(710, row.top, 20, 20);
    swatch->SetCursor(TCursor::crDrag);
    swatch->OnMouseDown = Bind(this, row.press);
    *row.swatch = swatch;
    *row.caption = MakeLabel(defs, row.captionName, 637, row.top + 23, row.captionText, captionFont);
  }
  SetTabOrder({crFnd, crTxt, crTit, crPrc});
}

void TForm1::EnterDefs() {
  const struct {
    PublicationLine line;
    TImage* image;
  } pictures[] = {
      {MainPictureLine, Imagem}, {BannerLine1, Imgx1}, {BannerLine2, Imgx2}, {BannerLine3, Imgx3}, {BannerLine4, Imgx4},
  };
  for (const auto& p : pictures) {
    const AnsiString name = Defs->Items().Get(p.line);
    if (FileExists(GameDir + name))
      LoadPicture(name, p.image);
    else
      p.image->ClearPicture();  // the card's colour shows through the empty frame
  }
  ShowStoredColour(*this, Background(*this));
  ShowStoredColour(*this, TextColour(*this));
  Txt->SetCaption(Defs->Items().Get(DescriptionLine));
  ShowStoredColour(*this, TitleColour(*this));
  Tit->SetCaption(Defs->Items().Get(TitleLine));
  ShowStoredColour(*this, PriceColour(*this));
  Prc->SetCaption(kPriceText);
}

AnsiString TForm1::ColorToWebHex(const AnsiString& Text) {
  return WebColorText(Text);
}

void TForm1::CoresMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  Sh0->SetBrushColor(Cores->Picture().Canvas()->Pixel(X, Y));
}

void TForm1::ShFndMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ApplyHeldColour(*this, Background(*this));
}
void TForm1::ShTitMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ApplyHeldColour(*this, TitleColour(*this));
}
void TForm1::ShTxtMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ApplyHeldColour(*this, TextColour(*this));
}
void TForm1::shPrcMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ApplyHeldColour(*this, PriceColour(*this));
}

void TForm1::crFndKeyPress(TObject*, char& Key) {
  ConfirmTypedColour(*this, Background(*this), Key);
}
void TForm1::crTitKeyPress(TObject*, char& Key) {
  ConfirmTypedColour(*this, TitleColour(*this), Key);
}
void TForm1::crTxtKeyPress(TObject*, char& Key) {
  ConfirmTypedColour(*this, TextColour(*this), Key);
}
void TForm1::crPrcKeyPress(TObject*, char& Key) {
  ConfirmTypedColour(*this, PriceColour(*this), Key);
}
