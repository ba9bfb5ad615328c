// Steps 5 and 6: the title, the description and the development report.
#include "Application.h"
#include "Binding.h"
#include "Look.h"
#include "Unit1pub.h"

namespace {

// A line of the publication file stays shorter than 4096 characters. A longer title or description is cut to that
// length when it is confirmed, in its box as well, so that from then on the box, the file, the preview and the data
// post hold the same text. A longer line already in the file stays until then; the boxes take no more than that of it:
// the memo's word wrap would take a minute over a megabyte without a blank.
constexpr size_t ReadableLineLength = 4095;

AnsiString ReadableLine(const AnsiString& line) {
  return line.substr(0, ReadableLineLength);
}

// A confirmed text as the file keeps it: cut to a line's length, with the ends trimmed.
AnsiString OneLineValue(const AnsiString& text) {
  return Trim(PublicationValue(ReadableLine(text)));
}

}  // namespace

void TForm1::BuildTextPages(TPage* texto, TPage* relator) {
  Label23 = MakeLabel(texto, "Label23", 10, 12, "Escreva / edite o título e o texto de apresentação do jogo.",
                      MakeFont("Arial", 19, 0, TextGrey));
  Label41 = MakeLabel(texto, "Label41", 15, 87, "Título completo do jogo.", MakeFont("Arial", 16, fsItalic, TextGrey));
  edTit = Make<TEdit>(texto, "edTit");
  edTit->SetBounds(15, 110, 436, 24);
  edTit->SetFont(MakeFont("Courier New", 19, fsBold, clWindowText));
  edTit->OnKeyPress = Bind(this, &TForm1::edTitKeyPress);
  Label43 = MakeLabel(texto, "Label43", 10, 192, "Faça uma descrição sucinta, usando apenas um parágrafo.",
                      MakeFont("Arial", 16, fsItalic, TextGrey));
  Memo2 = Make<TMemo>(texto, "Memo2");
  Memo2->SetBounds(10, 215, 716, 151);
  Memo2->SetFont(MakeFont("Courier New", 19, fsBold, clWindowText));
  Memo2->SetWordWrap(true);
  Memo2->OnKeyPress = Bind(this, &TForm1::Memo2KeyPress);

  Label27 = MakeLabel(relator, "Label27", 10, 12, "", MakeFont("Arial", 19, 0, TextGrey));
  Label27->SetWordWrap(true);
  Label27->SetBounds(10, 12, 486, 0);
  Label27->SetCaption("Escreva / edite o relatório do desenvolvimento do projeto:");
  Memo3 = Make<TMemo>(relator, "Memo3");
  Memo3->SetBounds(10, 70, 716, 331);
  Memo3->SetFont(MakeFont("Courier New", 16, 0, clWindowText));
  Memo3->SetWordWrap(true);
  Memo3->OnKeyPress = Bind(this, &TForm1::Memo3KeyPress);
  lbGrv = MakeLabel(relator, "lbGrv", 316, 410, "", MakeFont("Courier New", 24, fsBold, LinkColor));
  lbGrv->SetAutoSize(false);
  lbGrv->SetBounds(316, 410, 84, 27);
  lbGrv->SetCaption("gravar");
  lbGrv->SetCursor(TCursor::crDrag);
  lbGrv->OnClick = Bind(this, &TForm1::lbGrvClick);
}

AnsiString TForm1::ReportPath() const {
  return GameDir + GameName + ".rel";
}

void TForm1::EnterTexto() {
  edTit->SetText(ReadableLine(Publication().Title()));
  Memo2->SetText(ReadableLine(Publication().Description()));
}

void TForm1::EnterRelator() {
  Memo3->Clear();
  if (FileExists(ReportPath())) Memo3->SetText(ReadFileBytes(ReportPath()));
  lbGrv->SetFontColor(LinkColor);
}

void TForm1::edTitKeyPress(TObject*, char& Key) {
  if (Key != 13) return;
  if (edTit->Text().size() > ReadableLineLength) edTit->SetText(ReadableLine(edTit->Text()));
  Publication().SetTitle(OneLineValue(edTit->Text()));
  SavePublication();
  Msg->SetCaption("Título gravado.");
  Memo2->SetFocus();
}

void TForm1::Memo2KeyPress(TObject*, char& Key) {
  if (Key != 13) return;
  Key = 0;  // a commit puts no line break into the memo
  Memo2->SetWordWrap(false);
  ProcessPendingMessages();
  Publication().SetDescription(OneLineValue(Memo2->Paragraph(0)));
  Memo2->Clear();
  Memo2->SetWordWrap(true);
  Memo2->SetText(Publication().Description());
  SavePublication();
  Msg->SetCaption("Descrição gravada.");
  edTit->SetFocus();
}

void TForm1::Memo3KeyPress(TObject*, char&) {
  lbGrv->SetFontColor(clMaroon);
}

void TForm1::lbGrvClick(TObject*) {
  Memo3->SetWordWrap(false);
  ProcessPendingMessages();
  WriteFileBytes(ReportPath(), Memo3->Text());
  lbGrv->SetFontColor(LinkColor);
  Memo3->SetWordWrap(true);
}
