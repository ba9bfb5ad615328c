/*
 * Builds the publisher's one window in code and steers its page navigation. The constructor lays
 * out the fixed chrome, then the notebook's eleven pages and their controls, then runs FormCreate,
 * which reaches controls that only BuildPages creates. Each page change passes through
 * Abok1PageChanged, which clears the status line and runs the entry routine of the page now shown.
 * Side buttons are painted by copying the hidden bt0 or bt1 face from the Lixo page and writing
 * the button's hint over it, so those faces must exist before the first PaintButtonUp.
 */
#include "Unit1pub.h"
#include "Look.h"

#include "Binding.h"
#include "Busy.h"
#include "Drawings.h"

TForm1* Form1 = nullptr;
AnsiString ExeDir;
AnsiString GameName;
AnsiString GameDir;
int32_t AllowedGames = 0;
int32_t PublishedGames = 0;
int DragX = 0;
int DragY = 0;
bool DragActive = false;
AnsiString ServiceUrl = PUBLISHER_SERVICE_URL;
AnsiString DonationUrl = PUBLISHER_DONATION_URL;

// The order matters: BuildPages adds pages to Abok1, which BuildChrome creates, and FormCreate
// then sets properties on ImgFig0 to ImgFig4, Memo2, Memo3 and Zips, which BuildPages creates.
TForm1::TForm1() {
  Form1 = this;
  SetClientSize(870, 520);
  SetFont(MakeFont("MS Sans Serif", 11, 0, clWindowText));
  BuildChrome();
  BuildPages();
  Abok1->Loaded();
  FormCreate(this);
}

TForm1::~TForm1() {
  FormDestroy(this);
  // Form1 is cleared only while it still names this window, so a different window stored there is
  // left alone.
  if (Form1 == this) Form1 = nullptr;
}

// The bounds start with zero width and height. Callers that need a fixed box turn AutoSize off and
// set the bounds again, as Label33 and the step links do.
TLabel* TForm1::MakeLabel(TWinControl* parent, const AnsiString& name, int left, int top, const AnsiString& caption,
                          const TFont& font) {
  auto* label = Make<TLabel>(parent, name);
  label->SetTransparent(true);
  label->SetBounds(left, top, 0, 0);
  label->SetFont(font);
  label->SetCaption(caption);
  return label;
}

void TForm1::BuildChrome() {
  Imp = Make<TImage>(this, "Imp");
  // Imp covers the whole client area; its mouse down, move and up handlers drive the window drag
  // kept in DragX, DragY and DragActive.
  Imp->SetBounds(0, 0, 870, 520);
  Imp->SetCursor(TCursor::crMultiDrag);
  Imp->OnMouseDown = Bind(this, &TForm1::ImpMouseDown);
  Imp->OnMouseMove = Bind(this, &TForm1::ImpMouseMove);
  Imp->OnMouseUp = Bind(this, &TForm1::ImpMouseUp);
  DrawBackground(Imp->Picture());

  btFim = Make<TImage>(this, "btFim");
  btFim->SetBounds(832, 6, 30, 22);
  btFim->SetCursor(TCursor::crDrag);
  btFim->OnClick = Bind(this, &TForm1::btFimClick);
  btFim->OnMouseDown = Bind(this, &TForm1::btFimMouseDown);
  btFim->OnMouseUp = Bind(this, &TForm1::btFimMouseUp);
  DrawSmallButtonFace(btFim->Picture(), false);
  // Closing stays possible while a request or a copy holds the window.
  TBusyWindow::SetCloseControl(btFim);

  Msg = Make<TLabel>(this, "Msg");
  Msg->SetAutoSize(false);
  Msg->SetBounds(10, 486, 730, 26);
  Msg->SetColor(PageGrey);
  Msg->SetFont(MakeFont("Arial", 19, fsBold | fsItalic, clMaroon));

  Shape1 = Make<TShape>(this, "Shape1");
  Shape1->SetBounds(5, 480, 740, 2);
  Shape1->SetBrushColor(clGray);
  Shape1->SetPenColor(clGray);

  lbVars = MakeLabel(this, "lbVars", 5, 3, "Marobel publisher - faça seu jogo ficar conhecido",
                     MakeFont("Arial", 24, fsBold | fsItalic, RGB(46, 72, 112)));

  Shape2 = Make<TShape>(this, "Shape2");
  Shape2->SetBounds(750, 35, 2, 483);
  Shape2->SetBrushColor(clGray);
  Shape2->SetPenColor(clGray);

  Led = Make<TShape>(this, "Led");
  Led->SetBounds(845, 37, 15, 8);
  Led->SetBrushColor(clMaroon);

  G1 = Make<TGauge>(this, "G1");
  G1->SetBounds(760, 37, 80, 8);
  G1->Hide();

  // Nothing is drawn on btAdvs here; FormCreate paints it through PaintButtonUp with its hint,
  // "selecionar".
  btAdvs = Make<TImage>(this, "btAdvs");
  btAdvs->SetBounds(759, 97, 90, 24);
  btAdvs->SetCursor(TCursor::crDrag);
  btAdvs->Hint = "selecionar";
  btAdvs->OnClick = Bind(this, &TForm1::btAdvsClick);
  btAdvs->OnMouseDown = Bind(this, &TForm1::btAdvsMouseDown);
  btAdvs->OnMouseUp = Bind(this, &TForm1::btAdvsMouseUp);

  Label33 = MakeLabel(this, "Label33", 760, 127, "", MakeFont("Arial", 15, 0, TextGrey));
  Label33->SetAutoSize(false);
  Label33->SetWordWrap(true);
  Label33->SetBounds(760, 127, 106, 59);
  Label33->SetCaption("Adventures que estão na pasta Marobel.");

  btDoe = Make<TImage>(this, "btDoe");
  btDoe->SetBounds(762, 464, 99, 46);
  btDoe->SetCursor(TCursor::crDrag);
  btDoe->OnClick = Bind(this, &TForm1::btDoeClick);
  DrawDonation(btDoe->Picture());

  // OnPageChanged clears Msg, so Msg is made before the notebook that can raise it.
  Abok1 = Make<TNotebook>(this, "Abok1");
  Abok1->SetBounds(5, 40, 740, 440);
  Abok1->SetColor(PageGrey);
  Abok1->OnPageChanged = Bind(this, &TForm1::Abok1PageChanged);
}

void TForm1::BuildPages() {
  // The pages are added in WizardPage order, so each enum value is the index of its page, from
  // PageDefault 0 to PageUpload 10.
  static const char* const captions[] = {"Default", "Lixo",  "Abertura", "Advents", "Login", "Banners",
                                         "BanAux",  "Texto", "Relator",  "Defs",    "Upload"};
  for (const char* caption : captions) Abok1->AddPage(caption);
  Abok1->SetPageIndex(PageAbertura);

  // The Lixo page holds hidden stores. bt0 and bt1 are the side button's unpressed and pressed
  // faces that PaintCaption copies, bf0 and bf1 are the small button's two faces, and Defs holds
  // the publication lines that Publication() names.
  TPage* lixo = Abok1->Page(PageLixo);
  bt0 = Make<TImage>(lixo, "bt0");
  bt0->SetBounds(0, 0, 90, 24);
  DrawSideButtonFace(bt0->Picture(), false);
  bt1 = Make<TImage>(lixo, "bt1");
  bt1->SetBounds(0, 30, 90, 24);
  DrawSideButtonFace(bt1->Picture(), true);
  bf0 = Make<TImage>(lixo, "bf0");
  bf0->SetBounds(100, 0, 30, 22);
  DrawSmallButtonFace(bf0->Picture(), false);
  bf1 = Make<TImage>(lixo, "bf1");
  bf1->SetBounds(100, 30, 30, 22);
  DrawSmallButtonFace(bf1->Picture(), true);
  Advents = Make<TDirectoryListBox>(lixo, "Advents");
  Advents->SetBounds(150, 0, 200, 200);
  Defs = Make<TListBox>(lixo, "Defs");
  Defs->SetBounds(400, 0, 200, 200);

  Image1 = Make<TImage>(Abok1->Page(PageAbertura), "Image1");
  Image1->SetBounds(0, 0, 740, 440);
  DrawSplash(Image1->Picture());

  // Every step page: its digit at the top right, "próximo" and "anterior" where the page has them.
  struct StepLinks {
    // These are pointers to the form's own members, so the loop both creates each label and stores
    // it where the rest of the form finds it. A null next or back means the page has no such link.
    int page;
    TLabel** digit;
    const char* digitName;
    TLabel** next;
    const char* nextName;
    TLabel** back;
    const char* backName;
  };
  // Step 1 has no "anterior" and step 8 no "próximo".
  const StepLinks steps[] = {
      {PageAdvents, &Label2, "Label2", &Lbx1, "Lbx1", nullptr, nullptr},
      {PageLogin, &Label5, "Label5", &Label7, "Label7", &LbRet, "LbRet"},
      {PageBanners, &Label14, "Label14", &Label15, "Label15", &Label16, "Label16"},
      {PageBanAux, &Label20, "Label20", &Label22, "Label22", &Label21, "Label21"},
      {PageTexto, &Label24, "Label24", &Label26, "Label26", &Label25, "Label25"},
      {PageRelator, &Label28, "Label28", &Label31, "Label31", &Label29, "Label29"},
      {PageDefs, &Label40, "Label40", &Label38, "Label38", &Label39, "Label39"},
      {PageUpload, &Label34, "Label34", nullptr, nullptr, &Label36, "Label36"},
  };
  const TFont linkFont = MakeFont("Courier New", 24, fsBold, LinkColor);
  for (const StepLinks& s : steps) {
    // The digit is the page minus PageAdvents plus one: PageAdvents shows 1, and PageUpload shows
    // 10 - 3 + 1 = 8.
    TPage* page = Abok1->Page(s.page);
    *s.digit = MakeLabel(page, s.digitName, 700, -5, IntToStr(s.page - PageAdvents + 1),
                         MakeFont("Courier New", 64, fsBold, LinkColor));
    if (s.next) {
      TLabel* next = MakeLabel(page, s.nextName, 631, 410, "", linkFont);
      next->SetAutoSize(false);
      next->SetBounds(631, 410, 98, 27);
      next->SetAlignment(TAlignment::taRightJustify);
      next->SetCaption("próximo");
      next->SetCursor(TCursor::crDrag);
      // Every "próximo" shares Lbx1Click and every "anterior" shares LbRetClick. Both move by page
      // index, which works because the step pages are consecutive from PageAdvents to PageUpload.
      next->OnClick = Bind(this, &TForm1::Lbx1Click);
      *s.next = next;
    }
    if (s.back) {
      TLabel* back = MakeLabel(page, s.backName, 11, 410, "", linkFont);
      back->SetAutoSize(false);
      back->SetBounds(11, 410, 112, 27);
      back->SetCaption("anterior");
      back->SetCursor(TCursor::crDrag);
      back->OnClick = Bind(this, &TForm1::LbRetClick);
      *s.back = back;
    }
  }
  // The two gated links start hidden: step 1's until a game is chosen, step 2's until an account answers "Ok".
  Lbx1->Hide();
  Label7->Hide();

  BuildGamesPage(Abok1->Page(PageAdvents));
  BuildAccountPage(Abok1->Page(PageLogin));
  BuildPicturePages(Abok1->Page(PageBanners), Abok1->Page(PageBanAux));
  BuildTextPages(Abok1->Page(PageTexto), Abok1->Page(PageRelator));
  BuildPreviewPage(Abok1->Page(PageDefs));
  BuildUploadPage(Abok1->Page(PageUpload));
}

void TForm1::FormCreate(TObject*) {
  Abok1->SetPageIndex(PageAbertura);
  // ExtractFilePath keeps the trailing separator, so the game folder can be built by appending to
  // ExeDir.
  ExeDir = ExtractFilePath(ApplicationExeName());
  // This is the first drawing of btAdvs: the unpressed face with its hint in black.
  PaintButtonUp(btAdvs, clBlack);
  // There is no game until the first choice in step 1; while this stays empty, btAdvsClick keeps
  // step 1's "próximo" hidden.
  GameName = "";
  ImgFig0->SetCtl3D(false);
  ImgFig1->SetCtl3D(false);
  ImgFig2->SetCtl3D(false);
  ImgFig3->SetCtl3D(false);
  ImgFig4->SetCtl3D(false);
  Memo2->SetCtl3D(false);
  Memo3->SetCtl3D(false);
  Zips->SetCtl3D(false);
}

void TForm1::FormDestroy(TObject*) {}

void TForm1::Abok1PageChanged(TObject*) {
  Msg->SetCaption("");
  // Only the pages of steps 3 to 8 have an entry routine; every other page only gets the status
  // line cleared.
  switch (Abok1->PageIndex()) {
    case PageBanners:
      EnterBanners();
      break;
    case PageBanAux:
      EnterBanAux();
      break;
    case PageTexto:
      EnterTexto();
      break;
    case PageRelator:
      EnterRelator();
      break;
    case PageDefs:
      EnterDefs();
      break;
    case PageUpload:
      EnterUpload();
      break;
    default:
      break;
  }
}

void TForm1::Lbx1Click(TObject*) {
  // "próximo" exists only from PageAdvents to PageDefs, so the highest page this reaches is
  // PageUpload.
  Abok1->SetPageIndex(Abok1->PageIndex() + 1);
  Msg->SetCaption("");
}

void TForm1::LbRetClick(TObject*) {
  // "anterior" exists only from PageLogin to PageUpload, so the lowest page this reaches is
  // PageAdvents.
  Abok1->SetPageIndex(Abok1->PageIndex() - 1);
  Msg->SetCaption("");
}

void TForm1::btAdvsClick(TObject*) {
  Abok1->SetPageIndex(PageAdvents);
  ListGames();
  // The list is refreshed on every press, and "próximo" shows whenever a game has been chosen,
  // even one chosen on an earlier visit.
  Lbx1->SetVisible(!GameName.empty());
}

void TForm1::btAdvsMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  // A press repaints the button from the pressed face with white text; the release goes back to
  // the unpressed face with black text.
  PaintButtonDown(static_cast<TImage*>(Sender), clWhite);
}

void TForm1::btAdvsMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  PaintButtonUp(static_cast<TImage*>(Sender), clBlack);
}

int CaptionLeft(int buttonWidth, int textWidth, bool pressed) {
  // Example: a 90-pixel button and a 41-pixel caption give 49 / 2 = 24, or 22 when pressed. A
  // caption wider than the button starts left of it, so -3 / 2 gives -1.
  return (buttonWidth - textWidth) / 2 - (pressed ? 2 : 0);  // integer division rounds toward zero
}

namespace {

// Draws the button's hint on a copy of the face; the copy belongs to the button, so the face stays clean.
void PaintCaption(TImage* button, const TImage* face, TColor textColor, bool pressed) {
  TBitmap& picture = button->Picture();
  picture = face->Picture();
  TCanvas& canvas = *picture.Canvas();
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Name = "Arial";
  canvas.Font.SetSize(9);
  canvas.Font.Style = fsBold;
  canvas.Font.Color = textColor;
  // When pressed, the caption sits 2 pixels lower (top 6 instead of 4) and, through CaptionLeft, 2
  // pixels further left.
  canvas.TextOut(CaptionLeft(button->Width(), canvas.TextWidth(button->Hint), pressed), pressed ? 6 : 4, button->Hint);
  // Repaint shows the new caption at once instead of waiting for the next paint.
  button->Repaint();
}

}  // namespace

void TForm1::PaintButtonUp(TImage* Button, TColor TextColor) {
  PaintCaption(Button, bt0, TextColor, false);
}

void TForm1::PaintButtonDown(TImage* Button, TColor TextColor) {
  PaintCaption(Button, bt1, TextColor, true);
  // A press on a side button also clears the status line; a release leaves it as it is.
  Msg->SetCaption("");
}
