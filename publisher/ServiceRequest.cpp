// The requests of the account page and of the publish run, as the web service takes them.
#include "ServiceRequest.h"

#include "ColourText.h"
#include "Unit1pub.h"

// Only blanks change: "my game" becomes "my_game". Every other character passes through and is
// percent-encoded later by ServiceRequestUrl.
AnsiString ServiceName(const AnsiString& typed) {
  return ReplaceAll(typed, ' ', '_');
}

// The first value follows "?" and each later one "&". Names are added as they stand, values
// through UrlEncodeValue. Example: base "x/", script "pubLog.php", Nome "a_b" and Senha "1" give
// "x/pubLog.php?Nome=a_b&Senha=1".
AnsiString ServiceRequestUrl(const AnsiString& base, const char* script,
                             std::initializer_list<std::pair<const char*, AnsiString>> values) {
  AnsiString url = base + script;
  char separator = '?';
  for (const auto& [name, value] : values) {
    url += separator;
    url += name;
    url += '=';
    url += UrlEncodeValue(value);
    separator = '&';
  }
  return url;
}

AnsiString TForm1::ColorToWebHex(const AnsiString& Text) {
  return WebColorText(Text);
}

// Only the name is put in its service form; the password and email are sent as typed.
AnsiString TForm1::NewAccountUrl() {
  return ServiceRequestUrl(
      ServiceUrl, "pubCad.php",
      {{"Nome", ServiceName(edNome->Text())}, {"Senha", edSenha->Text()}, {"Email", edEmail->Text()}});
}

AnsiString TForm1::SignInUrl() {
  return ServiceRequestUrl(ServiceUrl, "pubLog.php",
                           {{"Nome", ServiceName(lgNome->Text())}, {"Senha", lgSenha->Text()}});
}

// The five picture names come from the stored publication lines and the zip name from lbZip's
// caption. The colours come from the colour boxes, converted for the web, and the title is in
// service form. The description is left out of the address; UploadGameData sends it in the body.
AnsiString TForm1::GameDataUrl(const TPublishedGame& game) {
  const TPublication publication = Publication();
  return ServiceRequestUrl(ServiceUrl, "putddj.php",
                           {{"Pfx", game.Name},
                            {"Nome", ServiceName(lgNome->Text())},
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
                            {"Titul", ServiceName(edTit->Text())}});
}

// Shared by the picture and text uploads, which differ only in the script: putarq.php or
// puttxt.php.
AnsiString TForm1::FileRequestUrl(const TPublishedGame& game, const char* script, const AnsiString& FileName) {
  return ServiceRequestUrl(
      ServiceUrl, script,
      {{"Pfx", game.Name}, {"Arq", FileName}, {"Nome", ServiceName(lgNome->Text())}, {"Senha", lgSenha->Text()}});
}

void SetUploadHeaders(TIdHTTPRequest& request) {
  // Clearing first drops anything an earlier request set, so each publishing request carries
  // exactly the headers below.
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

void TForm1::SetUploadHeaders() {
  ::SetUploadHeaders(Http.Request());
}
