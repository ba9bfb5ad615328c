// Step 7: the presentation card and its four colours.
#include "Unit1pub.h"

void TForm1::BuildPreviewPage(TPage*) {}
void TForm1::EnterDefs() {}
AnsiString TForm1::ColorToWebHex(const AnsiString& Text) {
  return Text;
}
