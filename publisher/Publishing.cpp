// The three requests that send a game's presentation, pictures, report and zip to the web service.
#include "Unit1pub.h"

namespace {

// Says which of the three requests a reply belongs to, and so which column of kReplySentences
// speaks for it.
enum class Upload { Data, File, Text };

// What each request says in the status line for each reply it knows; a null sentence says nothing.
struct ReplySentence {
  const char* code;
  const char* data;
  const char* file;
  const char* text;
};
// Codes are compared exactly with the whole reply; an empty or unknown reply matches none and
// leaves the status line as it was. Only the data request has sentences for codes 04 and 05.
constexpr ReplySentence kReplySentences[] = {
    {"Ok", "Dados atualizados com sucesso.", "Upload gráfico efetuado com sucesso.",
     "Upload de texto efetuado com sucesso."},
    {"01", "Usuário não cadastrado.", "Usuário não cadastrado.", "Usuário não cadastrado."},
    {"02", "Senha incorreta.", "Senha incorreta.", "Senha incorreta."},
    {"03", "Jogo inexistente.", "Jogo inexistente.", "Jogo inexistente."},
    {"04", "Você não pode publicar mais jogos.", nullptr, nullptr},
    {"05", "Nome (prefixo) já está sendo usado ou senha incorreta!", nullptr, nullptr},
};

void ShowReplySentence(TLabel* msg, Upload upload, const AnsiString& reply) {
  for (const ReplySentence& s : kReplySentences) {
    if (reply != s.code) continue;
    const char* sentence = upload == Upload::Data ? s.data : upload == Upload::File ? s.file : s.text;
    // A known code whose sentence is null for this request ends the search without touching the
    // status line.
    if (sentence) msg->SetCaption(sentence);
    return;
  }
}

}  // namespace

// The name is checked before the password, so when both are empty the status line asks only for
// the name.
bool TForm1::SignInFilled() {
  if (lgNome->Text().empty()) {
    Msg->SetCaption("Informe o seu nome!");
    return false;
  }
  if (lgSenha->Text().empty()) {
    Msg->SetCaption("Informe a sua senha!");
    return false;
  }
  return true;
}

// The public forms send the game chosen now, taken from GameName and GameDir.
void TForm1::UploadGameData(AnsiString& Reply) {
  UploadGameData({GameName, GameDir}, Reply);
}

void TForm1::UploadFile(const AnsiString& FileName, AnsiString& Reply) {
  UploadFile({GameName, GameDir}, FileName, Reply);
}

void TForm1::UploadText(const AnsiString& FileName, AnsiString& Reply) {
  UploadText({GameName, GameDir}, FileName, Reply);
}

void TForm1::UploadGameData(const TPublishedGame& game, AnsiString& Reply) {
  // Reply is cleared first, so a caller whose sign-in boxes are empty gets an empty reply and
  // nothing is sent.
  Reply.clear();
  if (!SignInFilled()) return;
  TIdMultiPartFormDataStream body;
  // The headers go on the shared Http request just before posting; each call clears what the
  // previous request left.
  SetUploadHeaders();
  // The description memo goes in the body as the Txt field, while the other presentation values
  // ride in the address that GameDataUrl builds.
  body.AddFormField("Txt", Memo2->Text());
  Reply = Http.Post(GameDataUrl(game), body);
  ShowReplySentence(Msg, Upload::Data, Reply);
}

void TForm1::UploadFile(const TPublishedGame& game, const AnsiString& FileName, AnsiString& Reply) {
  Reply.clear();
  if (!SignInFilled()) return;
  TIdMultiPartFormDataStream body;
  // The service takes the part's file name as it stands: the whole local path.
  body.AddFile("Img", game.Dir + FileName, "image/jpg");
  SetUploadHeaders();
  Reply = Http.Post(FileRequestUrl(game, "putarq.php", FileName), body);
  ShowReplySentence(Msg, Upload::File, Reply);
}

void TForm1::UploadText(const TPublishedGame& game, const AnsiString& FileName, AnsiString& Reply) {
  Reply.clear();
  if (!SignInFilled()) return;
  TIdMultiPartFormDataStream body;
  SetUploadHeaders();
  TStringList text;
  // The report's lines are read into a list and sent as one Txt field, the same field name the
  // description uses.
  text.LoadFromFile(game.Dir + FileName);
  body.AddFormField("Txt", text.Text());
  Reply = Http.Post(FileRequestUrl(game, "puttxt.php", FileName), body);
  ShowReplySentence(Msg, Upload::Text, Reply);
}
