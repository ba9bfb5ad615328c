// Steps 3 and 4: the main picture and the four banners, and the picture display they share.
#include "Unit1pub.h"

void TForm1::BuildPicturePages(TPage*, TPage*) {}
void TForm1::LoadPicture(const AnsiString&, TImage*) {}
void TForm1::EnterBanners() {}
void TForm1::EnterBanAux() {}
