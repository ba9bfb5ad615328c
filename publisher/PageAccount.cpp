// Step 2: creating an account or signing in with the web service.
#include "Application.h"
#include "Binding.h"
#include "Look.h"
#include "Online.h"
#include "Unit1pub.h"

// Both rows are laid out the same way: a right-aligned caption three pixels left of its box, for
// example "Seu nome:" at 152 and edNome at 155, and a push button just right of the password or
// e-mail box.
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
  // Both buttons share bf0's picture and the press and release handlers btFimMouseDown and
  // btFimMouseUp. The caller binds the click that sends the request.
  auto pushButton = [&](const char* name, int left, int top) {
    TImage* button = Make<TImage>(page, name);
    button->SetBounds(left, top, 30, 22);
    button->SetCursor(TCursor::crDrag);
    button->Picture() = bf0->Picture();
    button->OnMouseDown = Bind(this, &TForm1::btFimMouseDown);
    button->OnMouseUp = Bind(this, &TForm1::btFimMouseUp);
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
  btNewUsr->OnClick = Bind(this, &TForm1::btNewUsrClick);
  Label6 =
      wrapped("Label6", 15, 212, 566, 49, "Se você já está cadastrado na plataforma ZORV/Marobel basta fazer o login:");
  Label11 = rightAligned("Label11", 147, 300, "Nome:");
  lgNome = edit("lgNome", 150, 300, 190, 16, 48, false);
  Label12 = rightAligned("Label12", 467, 300, "Senha:");
  lgSenha = edit("lgSenha", 470, 300, 120, 19, 16, true);
  btLogin = pushButton("btLogin", 600, 299);
  btLogin->OnClick = Bind(this, &TForm1::btLoginClick);
  // Lbx2 stays hidden until a successful sign-up or login shows the account counts in it.
  Lbx2 = MakeLabel(page, "Lbx2", 150, 338, "", MakeFont("Arial", 19, 0, clNavy));
  Lbx2->Hide();
}

bool TForm1::IsOnline() {
  return ::IsOnline();
}

// requestRunning_ stays set for the whole call, so the account buttons and publishing ignore
// clicks while a reply is awaited. On failure, Reply holds a message instead of a code, so no
// caller's "Ok" or error-code comparison matches.
void TForm1::SendRequest(const AnsiString& Url, AnsiString& Reply) {
  requestRunning_ = true;
  Led->SetBrushColor(clLime);
  Led->Repaint();
  // Messages are pumped so the lime lamp shows before the blocking Get. A click handled here finds
  // requestRunning_ set and returns at once.
  ProcessPendingMessages();
  if (!IsOnline()) {
    Reply = "Sem conexão!!!";
    Msg->SetCaption(Reply);
  } else {
    try {
      Reply = Http.Get(Url);
    } catch (const std::exception&) {
      Reply = "Tente novamente!";
      Msg->SetCaption(Reply);
    }
  }
  Led->SetBrushColor(clMaroon);
  Led->Repaint();
  requestRunning_ = false;
}

void TForm1::SendAccountRequest(const AnsiString& url, TStringList& reply) {
  AnsiString text;
  SendRequest(url, text);
  reply.SetText(text);
}

// Callers run this only on "Ok" and after ShowAccountCounts. A count that is not a number raises
// from StrToInt after the label already shows it.
void TForm1::TakeAccountCounts(const TStrings& reply) {
  AllowedGames = StrToInt(reply.Get(1));
  PublishedGames = StrToInt(reply.Get(2));
}

// lastWord ends the sentence. With " jogo(s)." and counts 3 and 1, the label reads "Você pode
// publicar 3 jogo(s). Já publicou 1 jogo(s)."
void TForm1::ShowAccountCounts(const TStrings& reply, const char* lastWord) {
  // Line 1 is read first, so that a reply short of both names line 1 in its error.
  const AnsiString allowed = reply.Get(1);
  const AnsiString published = reply.Get(2);
  Lbx2->SetCaption("Você pode publicar " + allowed + " jogo(s). Já publicou " + published + lastWord);
  Lbx2->Show();
  Label7->Show();
}

void TForm1::btNewUsrClick(TObject*) {
  if (requestRunning_) return;
  if (edNome->Text().empty()) return Msg->SetCaption("Informe o seu nome de acesso (pode ser o nome completo)!");
  if (edSenha->Text().empty()) return Msg->SetCaption("Defina uma senha!");
  if (edEmail->Text().empty()) return Msg->SetCaption("Informe seu e-mail!");
  TStringList reply;
  SendAccountRequest(NewAccountUrl(), reply);
  const AnsiString code = reply.Get(0);
  if (code == "Ok") {
    Msg->SetCaption("Cadastro criado com sucesso!");
    ShowAccountCounts(reply, " jogos.");
    // The new name and password move into the login boxes, and the sign-up boxes are emptied. This
    // happens only after ShowAccountCounts has read both count lines.
    lgNome->SetText(edNome->Text());
    lgSenha->SetText(edSenha->Text());
    edNome->SetText("");
    edSenha->SetText("");
    edEmail->SetText("");
    TakeAccountCounts(reply);
  } else if (code == "01") {
    Msg->SetCaption("Erro ao criar cadastro!");
  } else if (code == "02") {
    Msg->SetCaption("Já existe uma conta para este e-mail!");
  } else if (code == "03") {
    Msg->SetCaption("Este nome já está sendo usado, tente outro!");
  }
}

// Login maps code "01" to a name that does not match and "02" to a wrong password. It keeps the
// same guards against an empty box and against a request already running.
void TForm1::btLoginClick(TObject*) {
  if (requestRunning_) return;
  if (lgNome->Text().empty()) return Msg->SetCaption("Informe o seu nome de acesso!");
  if (lgSenha->Text().empty()) return Msg->SetCaption("Informa sua senha!");
  TStringList reply;
  SendAccountRequest(SignInUrl(), reply);
  const AnsiString code = reply.Get(0);
  if (code == "Ok") {
    Msg->SetCaption("Ok...");
    ShowAccountCounts(reply, " jogo(s).");
    TakeAccountCounts(reply);
  } else if (code == "01") {
    Msg->SetCaption("Nome não confere!");
  } else if (code == "02") {
    Msg->SetCaption("Senha não confere!");
  }
}
