// Step 7: the presentation card, its four colours, and the palette that picks them.
#include <stdexcept>

#include "Binding.h"
#include "ColourText.h"
#include "Look.h"
#include "Palette.h"
#include "TabOrder.h"
#include "Unit1pub.h"

// One of the card's four colours: its line, its hex box, its swatch, and the part of the card it paints (the card's
// fill and outline, or a label's text).
struct TColourRole {
  PublicationLine line;
  TEdit* box;
  TShape* swatch;
  TShape* card;
  TLabel* label;
  const char* fallback;  // shown, applied and sent while the line is empty
};

namespace {

// The card takes the colour from the swatch, so the two never disagree.
void PaintCard(const TColourRole& role) {
  const TColor color = role.swatch->Brush().Color;
  if (role.card) {
    role.card->SetPenColor(color);
    role.card->SetBrushColor(color);
  } else {
    role.label->SetFontColor(color);
  }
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
  TImage* const pictures[PictureSlots] = {Imagem, Imgx1, Imgx2, Imgx3, Imgx4};
  for (int slot = 0; slot < PictureSlots; ++slot) {
    const AnsiString name = Publication().Picture(slot);
    if (FileExists(GameDir + name))
      LoadPicture(name, pictures[slot]);
    else
      pictures[slot]->ClearPicture();  // the card's colour shows through the empty frame
  }
  ShowStoredColour(BackgroundColorLine);
  ShowStoredColour(TextColorLine);
  // The labels get only what shows of a long text: they lay out all they hold at every repaint.
  Txt->SetCaption(Txt->ShownPart(Publication().Description()));
  ShowStoredColour(TitleColorLine);
  Tit->SetCaption(Tit->ShownPart(Publication().Title()));
  ShowStoredColour(PriceColorLine);
  Prc->SetCaption(kPriceText);
}

TColourRole TForm1::ColourRoleOf(PublicationLine line) const {
  const TColourRole roles[] = {
      {BackgroundColorLine, crFnd, ShFnd, Fnd, nullptr, "D0D0D0"},
      {TextColorLine, crTxt, ShTxt, nullptr, Txt, "202020"},
      {TitleColorLine, crTit, ShTit, nullptr, Tit, "000000"},
      {PriceColorLine, crPrc, shPrc, nullptr, Prc, "808080"},
  };
  for (const TColourRole& role : roles)
    if (role.line == line) return role;
  throw std::logic_error("no colour is stored on line " + IntToStr(line));
}

void TForm1::ShowStoredColour(PublicationLine line) {
  const TColourRole role = ColourRoleOf(line);
  AnsiString text = Publication().Line(line);
  if (text.empty()) text = role.fallback;
  role.box->SetText(text);
  role.swatch->SetBrushColor(PaintedColor(ReadColorText(text)));
  PaintCard(role);
}

// A press on a swatch gives its colour the one held in Sh0.
void TForm1::ApplyHeldColour(PublicationLine line) {
  const TColourRole role = ColourRoleOf(line);
  const TColor held = Sh0->Brush().Color;
  const AnsiString text = ColorText(held);
  role.swatch->SetBrushColor(held);
  role.box->SetText(text);
  Publication().SetLine(line, text);
  PaintCard(role);
  SavePublication();
}

// Enter stores the box's text as typed, even when it turns out not to be a colour: the reading raises after that.
void TForm1::ConfirmTypedColour(PublicationLine line, char key) {
  if (key != 13) return;
  const TColourRole role = ColourRoleOf(line);
  Publication().SetLine(line, role.box->Text());
  role.swatch->SetBrushColor(PaintedColor(ReadColorText(Publication().Line(line))));
  PaintCard(role);
  SavePublication();
}

void TForm1::CoresMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  Sh0->SetBrushColor(Cores->Picture().Canvas()->Pixel(X, Y));
}

void TForm1::ShFndMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ApplyHeldColour(BackgroundColorLine);
}
void TForm1::ShTitMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ApplyHeldColour(TitleColorLine);
}
void TForm1::ShTxtMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ApplyHeldColour(TextColorLine);
}
void TForm1::shPrcMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ApplyHeldColour(PriceColorLine);
}

void TForm1::crFndKeyPress(TObject*, char& Key) {
  ConfirmTypedColour(BackgroundColorLine, Key);
}
void TForm1::crTitKeyPress(TObject*, char& Key) {
  ConfirmTypedColour(TitleColorLine, Key);
}
void TForm1::crTxtKeyPress(TObject*, char& Key) {
  ConfirmTypedColour(TextColorLine, Key);
}
void TForm1::crPrcKeyPress(TObject*, char& Key) {
  ConfirmTypedColour(PriceColorLine, Key);
}
