// Step 8: the zip choice and the publish sequence.
#include "Unit1pub.h"

void TForm1::BuildUploadPage(TPage*) {}
void TForm1::EnterUpload() {}
