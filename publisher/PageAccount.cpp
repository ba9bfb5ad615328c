// Step 2: creating an account or signing in with the web service.
#include "Look.h"
#include "Unit1pub.h"

int32_t AllowedGames = 0;
int32_t PublishedGames = 0;

void TForm1::BuildAccountPage(TPage* page) {
  const TFont caption = MakeFont("Arial", 16, 0, clGray);
  const TFont intro = MakeFont("Arial", 19, 0, TextGrey);
  auto rightAligned = [&](const char* name, int right, int top, const char* text) {
    TLabel* label = MakeLabel(page, name, right, top, "", caption);
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetCaption(text);
    return label;
  };
  auto wrapped = [&](const char* name, int left, int top, int width, int height, const char* text) {
    TLabel* label = MakeLabel(page, name, left, top, "", intro);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetBounds(left, top, width, height);
    label->SetCaption(text);
    return label;
  };
  auto edit = [&](const char* name, int left, int top, int width, int fontHeight, int maxLength, bool password) {
    TEdit* box = Make<TEdit>(page, name);
    box->SetBounds(left, top, width, 20);
    box->SetFont(MakeFont("Courier New", fontHeight, fsBold, clWindowText));
    box->SetMaxLength(maxLength);
    if (password) box->SetPasswordChar('*');
    return box;
  };
  auto pushButton = [&](const char* name, int left, int top) {
    TImage* button = Make<TImage>(page, name);
    button->SetBounds(left, top, 30, 22);
    button->SetCursor(TCursor::crDrag);
    button->Picture() = bf0->Picture();
    return button;
  };

  Label8 = wrapped("Label8", 15, 17, 566, 79,
                   "Se não estiver cadastrado, basta criar uma conta na plataforma. Fique tranquilo que é grátis e a "
                   "gente não vende seus dados pessoais:");
  Label4 = rightAligned("Label4", 152, 90, "Seu nome:");
  edNome = edit("edNome", 155, 90, 190, 16, 48, false);
  Label9 = rightAligned("Label9", 472, 90, "Senha:");
  edSenha = edit("edSenha", 475, 90, 120, 16, 16, true);
  Label10 = rightAligned("Label10", 152, 145, "Seu e-mail:");
  edEmail = edit("edEmail", 155, 145, 236, 16, 0, false);
  btNewUsr = pushButton("btNewUsr", 405, 144);
  Label6 =
      wrapped("Label6", 15, 212, 566, 49, "Se você já está cadastrado na plataforma ZORV/Marobel basta fazer o login:");
  Label11 = rightAligned("Label11", 147, 300, "Nome:");
  lgNome = edit("lgNome", 150, 300, 190, 16, 48, false);
  Label12 = rightAligned("Label12", 467, 300, "Senha:");
  lgSenha = edit("lgSenha", 470, 300, 120, 19, 16, true);
  btLogin = pushButton("btLogin", 600, 299);
  Lbx2 = MakeLabel(page, "Lbx2", 150, 338, "", MakeFont("Arial", 19, 0, clNavy));
  Lbx2->Hide();
}
