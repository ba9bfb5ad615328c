// The three requests that send a game's presentation, pictures, report and zip to the web service.
#include "Unit1pub.h"

namespace {

enum class Upload { Data, File, Text };

// What each request says in the status line for each reply it knows; a null sentence says nothing.
struct ReplySentence {
  const char* code;
  const char* data;
  const char* file;
  const char* text;
};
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
    if (sentence) msg->SetCaption(sentence);
    return;
  }
}

// The name as the service knows it: typed blanks become "_".
AnsiString UserName(const AnsiString& typedName) {
  return ReplaceAll(typedName, ' ', '_');
}

// The address of a file request: the values' bytes are percent-encoded, so that a "&", "#", "+"
// or "%" in a name reaches the service as part of its value.
AnsiString FileRequestUrl(const TPublishedGame& game, const char* script, const AnsiString& fileName,
                          const AnsiString& typedName, const AnsiString& password) {
  return ServiceRequestUrl(ServiceUrl, script,
                           {{"Pfx", game.Name}, {"Arq", fileName}, {"Nome", UserName(typedName)}, {"Senha", password}});
}

}  // namespace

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

void TForm1::SetUploadHeaders() {
  TIdHTTPRequest& request = Http.Request();
  request.Clear();
  request.AcceptCharSet = "utf-8";
  request.ContentType = "application/json;odata=light;charset=utf-8;";
  request.Connection = "keep-alive";
  request.UserAgent =
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/58.0.3029.96 "
      "Safari/537.36";
  request.AcceptEncoding = "gzip, deflate";
  request.AcceptLanguage = "pt-BR,pt;q=0.8,en-US;q=0.6,en;q=0.4";
  request.CacheControl = "no-cache";
}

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
  Reply.clear();
  if (!SignInFilled()) return;
  const AnsiString title = ReplaceAll(edTit->Text(), ' ', '_');
  TIdMultiPartFormDataStream body;
  SetUploadHeaders();
  body.AddFormField("Txt", Memo2->Text());
  const TPublication publication = Publication();
  const AnsiString url = ServiceRequestUrl(ServiceUrl, "putddj.php",
                                           {{"Pfx", game.Name},
                                            {"Nome", UserName(lgNome->Text())},
                                            {"Senha", lgSenha->Text()},
                                            {"Img0", publication.Picture(0)},
                                            {"Img1", publication.Picture(1)},
                                            {"Img2", publication.Picture(2)},
                                            {"Img3", publication.Picture(3)},
                                            {"Img4", publication.Picture(4)},
                                            {"CrTit", ColorToWebHex(crTit->Text())},
                                            {"CrTxt", ColorToWebHex(crTxt->Text())},
                                            {"CrFnd", ColorToWebHex(crFnd->Text())},
                                            {"CrPrc", ColorToWebHex(crPrc->Text())},
                                            {"Down", lbZip->Caption()},
                                            {"Titul", title}});
  Reply = Http.Post(url, body);
  ShowReplySentence(Msg, Upload::Data, Reply);
}

void TForm1::UploadFile(const TPublishedGame& game, const AnsiString& FileName, AnsiString& Reply) {
  Reply.clear();
  if (!SignInFilled()) return;
  TIdMultiPartFormDataStream body;
  // The service takes the part's file name as it stands: the whole local path.
  body.AddFile("Img", game.Dir + FileName, "image/jpg");
  SetUploadHeaders();
  Reply = Http.Post(FileRequestUrl(game, "putarq.php", FileName, lgNome->Text(), lgSenha->Text()), body);
  ShowReplySentence(Msg, Upload::File, Reply);
}

void TForm1::UploadText(const TPublishedGame& game, const AnsiString& FileName, AnsiString& Reply) {
  Reply.clear();
  if (!SignInFilled()) return;
  TIdMultiPartFormDataStream body;
  SetUploadHeaders();
  TStringList text;
  text.LoadFromFile(game.Dir + FileName);
  body.AddFormField("Txt", text.Text());
  Reply = Http.Post(FileRequestUrl(game, "puttxt.php", FileName, lgNome->Text(), lgSenha->Text()), body);
  ShowReplySentence(Msg, Upload::Text, Reply);
}
