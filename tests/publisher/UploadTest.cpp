// Step 8's zip choice, and the three publishing requests as the stand-in service receives them.
#include <cstdio>

#include "PublishingFixture.h"

using standin::Pairs;
using standin::Reply;

namespace {

// The User-Agent value that every upload post must leave in the client, checked again on a later
// sign-in.
constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/58.0.3029.96 "
    "Safari/537.36";

// The three publishing requests; Send maps each one to its form call, and ScriptOf maps it to the
// server script whose queued reply it takes.
enum class Upload { Data, File, Text };

// The script name is used both to queue replies and to label failure output; Text is the
// fall-through case.
const char* ScriptOf(Upload upload) {
  return upload == Upload::Data ? "putddj.php" : upload == Upload::File ? "putarq.php" : "puttxt.php";
}

}  // namespace

// Before each test, a zip and a report are written into the game folder, so that the File and Text
// uploads always have something to read.
class UploadTest : public PublishingTest {
 protected:
  // The base SetUp runs before the writes. The zip begins with the zip signature bytes; the report
  // holds a byte above 0x7F and ends in CRLF.
  void SetUp() override {
    PublishingTest::SetUp();
    WriteFile(Game("Quest.zip"), "PK\x03\x04zip");
    WriteFile(Game("Quest.rel"), "Relat\xF3rio\r\n");
  }
  // The File and Text calls use the fixed names Quest.zip and Quest.rel. UploadGameData takes no
  // file name.
  void Send(Upload upload, AnsiString& reply) {
    if (upload == Upload::Data) return form->UploadGameData(reply);
    if (upload == Upload::File) return form->UploadFile("Quest.zip", reply);
    form->UploadText("Quest.rel", reply);
  }
};

// The list holds only regular files ending in .zip in either case, sorted without regard to case
// (A, b, Q). The text file, the dot-file and the .zip folder are all left out. Choosing a zip
// shows its name, reveals Publicar and writes the name to ZipLine.
TEST_F(UploadTest, ChoosingAZipShowsAndStoresItAndRevealsThePublishPicture) {
  WriteFile(Game("b.zip"), "b");
  WriteFile(Game("A.ZIP"), "a");
  WriteFile(Game("notas.txt"), "");
  WriteFile(Game(".oculto.zip"), "");
  MakeDir(Game("pasta.zip"));
  EnterUploadPage();
  EXPECT_EQ(Lines(form->Zips->Items()), (std::vector<AnsiString>{"A.ZIP", "b.zip", "Quest.zip"}));
  EXPECT_EQ(form->lbZip->Caption(), "");
  EXPECT_FALSE(form->Publicar->Visible());

  ChooseZip("b.zip");
  EXPECT_EQ(form->lbZip->Caption(), "b.zip");
  EXPECT_TRUE(form->Publicar->Visible());
  EXPECT_EQ(FileLine(ZipLine), "b.zip");

  PressKey(form->Zips, Qt::Key_Up);  // the arrow keys choose each zip passed over
  EXPECT_EQ(form->lbZip->Caption(), "A.ZIP");
  EXPECT_EQ(FileLine(ZipLine), "A.ZIP");
}

// Each entry re-reads the folder and hides the earlier choice from view, while Publication still
// keeps the zip name.
TEST_F(UploadTest, EveryVisitStartsWithoutAChoiceAndListsTheFolderAfresh) {
  EnterUploadPage();
  ChooseZip("Quest.zip");
  WriteFile(Game("novo.zip"), "n");
  EnterUploadPage();
  // novo.zip comes before Quest.zip because n sorts before q when case is ignored.
  EXPECT_EQ(Lines(form->Zips->Items()), (std::vector<AnsiString>{"novo.zip", "Quest.zip"}));
  EXPECT_EQ(form->lbZip->Caption(), "");
  EXPECT_FALSE(form->Publicar->Visible());
  EXPECT_EQ(form->Publication().ZipName(), "Quest.zip");  // kept, though not shown again

  // With the folder left without zips, the list is empty and Publicar stays hidden.
  std::remove(Game("Quest.zip").c_str());
  std::remove(Game("novo.zip").c_str());
  EnterUploadPage();
  EXPECT_EQ(form->Zips->Items().Count(), 0);
  EXPECT_FALSE(form->Publicar->Visible());
}

// The title comes from the edTit box, not from the stored Publication title. Each space becomes an
// underscore, so two spaces become two. Each colour box is sent with its three two-character pairs
// reversed: 112233 becomes 332211. Down takes lbZip's caption. With no reply queued, the service
// answers Ok, which overwrites the earlier reply value.
TEST_F(UploadTest, TheDataPostCarriesThePresentationAsTheBoxesHoldIt) {
  SetSlots({"Quest0.jpg", "Quest1.png", "Quest2.gif", "Quest3.jpg", "Quest4.bmp"});
  form->Publication().SetTitle("T\xEDtulo antigo");
  form->edTit->SetText("A  Grande Caverna");  // typed, not yet confirmed
  form->Memo2->SetText("Primeira linha\r\nSegunda");
  form->crTit->SetText("112233");
  form->crTxt->SetText("445566");
  form->crFnd->SetText("778899");
  form->crPrc->SetText("AABBCC");
  form->lbZip->SetCaption("jogo.zip");
  AnsiString reply = "antes";
  form->UploadGameData(reply);

  const auto request = service->LastRequest();
  EXPECT_EQ(request.Method, "POST");
  EXPECT_EQ(request.Path, "/marobel/dravn/putddj.php");
  // The whole list of 14 pairs is compared in order. Pfx and the Img slots come from SetSlots;
  // Nome and Senha come from the fixture's sign-in boxes.
  EXPECT_EQ(request.Query, (Pairs{{"Pfx", "Quest"},
                                  {"Nome", "Ana_Maria"},
                                  {"Senha", "s3nha"},
                                  {"Img0", "Quest0.jpg"},
                                  {"Img1", "Quest1.png"},
                                  {"Img2", "Quest2.gif"},
                                  {"Img3", "Quest3.jpg"},
                                  {"Img4", "Quest4.bmp"},
                                  {"CrTit", "332211"},
                                  {"CrTxt", "665544"},
                                  {"CrFnd", "998877"},
                                  {"CrPrc", "CCBBAA"},
                                  {"Down", "jogo.zip"},
                                  {"Titul", "A__Grande_Caverna"}}));
  // The description travels as one multipart part named Txt with no file name, and its CRLF is
  // kept.
  ASSERT_EQ(request.Parts.size(), 1u);
  EXPECT_EQ(request.Parts[0].Name, "Txt");
  EXPECT_EQ(request.Parts[0].FileName, "");
  EXPECT_EQ(request.Parts[0].Bytes, "Primeira linha\r\nSegunda");
  EXPECT_EQ(reply, "Ok");
  EXPECT_EQ(form->Msg->Caption(), "Dados atualizados com sucesso.");
}

// The description bytes go out unchanged, with no conversion to UTF-8.
TEST_F(UploadTest, TheDescriptionIsSentByteForByte) {
  std::string high = "\xA0No\xA0jogo\r\n";
  // This loop appends all 128 bytes from 0x80 to 0xFF.
  for (int c = 0x80; c <= 0xFF; ++c) high += static_cast<char>(c);
  AnsiString reply;
  form->Memo2->SetText(high);
  form->UploadGameData(reply);
  EXPECT_EQ(service->LastRequest().Parts.at(0).Bytes, high);

  form->Memo2->Clear();
  // A character typed as Unicode reaches the wire as a single byte: U+00A0 goes out as 0xA0.
  TypeText(form->Memo2, QString::fromUtf8(U8(u8"Fim\u00A0no\u00A0jogo")));
  form->UploadGameData(reply);
  EXPECT_EQ(service->LastRequest().Parts.at(0).Bytes, "Fim\xA0no\xA0jogo");
}

TEST_F(UploadTest, TheFilePostSendsTheFileUnderItsFullLocalPath) {
  service->AddGame("Quest", "Ana_Maria");
  // The length of 8 keeps the embedded NUL and the bytes after it; without it, the string would
  // end at the NUL.
  const std::string bytes("\x89PNG\0\xFF\r\n", 8);
  WriteFile(Game("Quest1.png"), bytes);
  AnsiString reply;
  form->UploadFile("Quest1.png", reply);

  const auto request = service->LastRequest();
  EXPECT_EQ(request.Method, "POST");
  EXPECT_EQ(request.Path, "/marobel/dravn/putarq.php");
  // Arq carries the bare name, while the part below carries the full local path.
  EXPECT_EQ(request.Query, (Pairs{{"Pfx", "Quest"}, {"Arq", "Quest1.png"}, {"Nome", "Ana_Maria"}, {"Senha", "s3nha"}}));
  ASSERT_EQ(request.Parts.size(), 1u);
  EXPECT_EQ(request.Parts[0].Name, "Img");
  EXPECT_EQ(request.Parts[0].FileName, GameDir + "Quest1.png");
  // The content type is image/jpg even though these bytes are a PNG.
  EXPECT_EQ(request.Parts[0].ContentType, "image/jpg");
  EXPECT_EQ(request.Parts[0].Bytes, bytes);
  EXPECT_EQ(reply, "Ok");
  EXPECT_EQ(form->Msg->Caption(),
            "Upload gr\xE1"
            "fico efetuado com sucesso.");

  form->UploadFile("Quest.zip", reply);  // the zip goes the same way, typed as a picture
  EXPECT_EQ(service->LastRequest().Parts[0].ContentType, "image/jpg");
  EXPECT_EQ(service->LastRequest().Param("Arq"), "Quest.zip");
}

// Every line of the report goes out ended by CRLF, whether the file ended it with CRLF, LF or a
// lone CR. A last line left open gains a CRLF, and an empty report stays empty.
TEST_F(UploadTest, TheTextPostSendsTheReportWithEveryLineEnded) {
  const struct {
    const char* name;
    std::string file;
    std::string sent;
  } cases[] = {
      {"mixed line ends, last line open", "um\r\ndois\ntr\xEAs\rfim", "um\r\ndois\r\ntr\xEAs\r\nfim\r\n"},
      {"ended last line", "um\r\ndois\r\n", "um\r\ndois\r\n"},
      {"empty report", "", ""},
  };
  // Trace of the first case: um CRLF, dois LF, the third line CR, and then fim open. This becomes
  // four lines, each ended by CRLF.
  for (const auto& c : cases) {
    WriteFile(Game("Quest.rel"), c.file);
    AnsiString reply;
    form->UploadText("Quest.rel", reply);
    const auto request = service->LastRequest();
    EXPECT_EQ(request.Path, "/marobel/dravn/puttxt.php") << c.name;
    EXPECT_EQ(request.Query, (Pairs{{"Pfx", "Quest"}, {"Arq", "Quest.rel"}, {"Nome", "Ana_Maria"}, {"Senha", "s3nha"}}))
        << c.name;
    ASSERT_EQ(request.Parts.size(), 1u) << c.name;
    EXPECT_EQ(request.Parts[0].Name, "Txt") << c.name;
    EXPECT_EQ(request.Parts[0].FileName, "") << c.name;
    EXPECT_EQ(request.Parts[0].Bytes, c.sent) << c.name;
  }
}

// The values are percent-encoded on the wire, so that characters with a meaning in an address stay in their value.
TEST_F(UploadTest, ValuesWithAddressCharactersReachTheServiceWhole) {
  // The name's two spaces become two underscores on the way out. Its bytes above 0x7F and the
  // password's &, #, + and % must arrive unchanged.
  const AnsiString name = "Z\xE9  Ningu\xE9m";
  const AnsiString password = "p&ss#1+%";
  const AnsiString file = "capa & fundo #1+%.jpg";
  WriteFile(Game(file), "x");
  form->lgNome->SetText(name);
  form->lgSenha->SetText(password);
  form->edTit->SetText(
      "Ca\xE7"
      "a & Cia #1");
  form->lbZip->SetCaption("meu+jogo%.zip");
  AnsiString reply;
  form->UploadGameData(reply);
  auto request = service->LastRequest();
  // Nome and Titul turn spaces into underscores but keep & and #. Down keeps + and %.
  EXPECT_EQ(request.Param("Nome"), "Z\xE9__Ningu\xE9m");
  EXPECT_EQ(request.Param("Senha"), password);
  EXPECT_EQ(request.Param("Down"), "meu+jogo%.zip");
  EXPECT_EQ(request.Param("Titul"),
            "Ca\xE7"
            "a_&_Cia_#1");
  // If an & were left unescaped, it would split one value into an extra pair, and the count would
  // no longer be 14.
  EXPECT_EQ(request.Query.size(), 14u);
  // On the wire, & becomes %26, # becomes %23, + becomes %2B and % becomes %25. The & on either
  // side shows that Senha sits between two other pairs.
  EXPECT_NE(request.Target.find("&Senha=p%26ss%231%2B%25&"), std::string::npos) << request.Target;

  form->UploadFile(file, reply);
  request = service->LastRequest();
  EXPECT_EQ(request.Param("Arq"), file);
  EXPECT_EQ(request.Param("Senha"), password);
  EXPECT_EQ(request.Parts[0].FileName, GameDir + file);
  EXPECT_EQ(request.Query.size(), 4u);
}

// Each script maps Ok and the codes it knows to a message. Data knows 01 to 05, while File and
// Text know only 01 to 03. Matching is exact and case-sensitive, so OK, ok, a leading space and a
// trailing CRLF all leave the status line as it was. The raw body always comes back in reply.
TEST_F(UploadTest, EachRequestShowsTheSentenceOfTheCodesItKnows) {
  const char* const untouched = "antes";
  const struct {
    Upload upload;
    const char* reply;
    const char* message;
  } cases[] = {
      {Upload::Data, "Ok", "Dados atualizados com sucesso."},
      {Upload::Data, "01", "Usu\xE1rio n\xE3o cadastrado."},
      {Upload::Data, "02", "Senha incorreta."},
      {Upload::Data, "03", "Jogo inexistente."},
      {Upload::Data, "04", "Voc\xEA n\xE3o pode publicar mais jogos."},
      {Upload::Data, "05", "Nome (prefixo) j\xE1 est\xE1 sendo usado ou senha incorreta!"},
      {Upload::Data, "06", untouched},
      {Upload::Data, "Ok\r\n", untouched},
      {Upload::Data, "OK", untouched},
      {Upload::Data, "", untouched},
      {Upload::File, "Ok",
       "Upload gr\xE1"
       "fico efetuado com sucesso."},
      {Upload::File, "01", "Usu\xE1rio n\xE3o cadastrado."},
      {Upload::File, "02", "Senha incorreta."},
      {Upload::File, "03", "Jogo inexistente."},
      {Upload::File, "04", untouched},
      {Upload::File, "05", untouched},
      {Upload::File, "ok", untouched},
      {Upload::Text, "Ok", "Upload de texto efetuado com sucesso."},
      {Upload::Text, "01", "Usu\xE1rio n\xE3o cadastrado."},
      {Upload::Text, "02", "Senha incorreta."},
      {Upload::Text, "03", "Jogo inexistente."},
      {Upload::Text, "04", untouched},
      {Upload::Text, "05", untouched},
      {Upload::Text, " Ok", untouched},
  };
  for (const auto& c : cases) {
    service->QueueReply(ScriptOf(c.upload), Reply::Text(c.reply));
    // The status line is reset on every pass, so an untouched case cannot show the previous case's
    // message.
    form->Msg->SetCaption(untouched);
    AnsiString reply = "x";
    Send(c.upload, reply);
    EXPECT_EQ(reply, c.reply) << ScriptOf(c.upload) << " " << c.reply;
    EXPECT_EQ(form->Msg->Caption(), c.message) << ScriptOf(c.upload) << " " << c.reply;
  }
}

TEST_F(UploadTest, EveryPostGoesOutWithTheUploadHeadersAndLeavesThemInTheClient) {
  // Data runs both first and last, which shows that the headers are set again after the other two
  // posts.
  for (Upload upload : {Upload::Data, Upload::File, Upload::Text, Upload::Data}) {
    // Whatever the client held before, each post resets it and sets its own values.
    form->Http.Request().Accept = "application/xml";
    form->Http.Request().AcceptCharSet = "latin1";
    form->Http.Request().UserAgent = "antigo";
    AnsiString reply;
    Send(upload, reply);
    const auto request = service->LastRequest();
    const Pairs expected = {
        {"Accept", "text/html, */*"},         {"Accept-Charset", "utf-8"},
        {"Connection", "keep-alive"},         {"User-Agent", kUserAgent},
        {"Accept-Encoding", "gzip, deflate"}, {"Accept-Language", "pt-BR,pt;q=0.8,en-US;q=0.6,en;q=0.4"},
        {"Cache-Control", "no-cache"},
    };
    for (const auto& [header, value] : expected) EXPECT_EQ(request.Header(header), value) << ScriptOf(upload);
    // rfind with position 0 tests for a prefix. The boundary after it varies.
    EXPECT_EQ(request.Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u) << ScriptOf(upload);
  }

  // A sign-in afterwards goes out with what the last post left in the client.
  form->Abok1->SetPageIndex(PageLogin);
  // The sign-in sends the headers the last post left behind, but it carries no Content-Type.
  ClickOn(form->btLogin);
  const auto signIn = service->LastRequest();
  EXPECT_EQ(signIn.Script, "pubLog.php");
  EXPECT_EQ(signIn.Header("User-Agent"), kUserAgent);
  EXPECT_EQ(signIn.Header("Accept-Language"), "pt-BR,pt;q=0.8,en-US;q=0.6,en;q=0.4");
  EXPECT_FALSE(signIn.HasHeader("Content-Type"));
}

// The name is checked before the password, so two empty boxes give the name message. Nothing is
// sent by any of the three uploads, and reply is emptied.
TEST_F(UploadTest, WithoutBothSignInBoxesNothingIsSent) {
  const struct {
    const char* name;
    const char* password;
    const char* message;
  } cases[] = {
      {"", "", "Informe o seu nome!"},
      {"", "s3nha", "Informe o seu nome!"},
      {"Ana", "", "Informe a sua senha!"},
  };
  for (Upload upload : {Upload::Data, Upload::File, Upload::Text})
    for (const auto& c : cases) {
      form->lgNome->SetText(c.name);
      form->lgSenha->SetText(c.password);
      form->Http.Request().UserAgent = "antigo";
      AnsiString reply = "x";
      Send(upload, reply);
      EXPECT_EQ(reply, "") << ScriptOf(upload);
      EXPECT_EQ(form->Msg->Caption(), c.message) << ScriptOf(upload);
      // The User-Agent staying as it was shows that the check runs before the client's headers are
      // set.
      EXPECT_EQ(form->Http.Request().UserAgent, "antigo") << ScriptOf(upload);
    }
  EXPECT_EQ(service->RequestCount(), 0u);
}

// Each failure propagates as an exception, leaves reply empty and leaves Msg untouched. headersSet
// records whether the post had already set its headers. A missing zip raises before they are set,
// while a missing report raises after.
TEST_F(UploadTest, FailuresRaiseAndLeaveTheReplyEmptyAndTheStatusLineAsItWas) {
  enum class Raised { OpenFile, Protocol, Socket };
  // The body is two bytes longer than MaxReplyBytes. The gzip cases show that the limit applies to
  // the decompressed body.
  const std::string overTheBound = "Ok" + std::string(TIdHTTP::MaxReplyBytes, ' ');
  const struct {
    const char* name;
    Upload upload;
    const char* missingFile;  // removed before the request
    Reply reply;
    bool nothingListens;
    Raised raised;
    size_t requestsSent;
    bool headersSet;
  } cases[] = {
      {"file missing", Upload::File, "Quest.zip", Reply::Text("Ok"), false, Raised::OpenFile, 0, false},
      {"report missing", Upload::Text, "Quest.rel", Reply::Text("Ok"), false, Raised::OpenFile, 0, true},
      {"server error", Upload::Data, nullptr, Reply::WithStatus(500, "Ok"), false, Raised::Protocol, 1, true},
      {"redirect", Upload::File, nullptr, Reply::Redirect("/marobel/dravn/outro.php"), false, Raised::Protocol, 1,
       true},
      {"2xx naming a new location", Upload::Data, nullptr, Reply::Redirect("/marobel/dravn/outro.php", 200), false,
       Raised::Protocol, 1, true},
      {"nothing listens", Upload::Text, nullptr, Reply::Text("Ok"), true, Raised::Socket, 0, true},
      {"data reply over the bound", Upload::Data, nullptr, Reply::Uncompressed(overTheBound), false, Raised::Socket, 1,
       true},
      {"data reply over the bound, gzip", Upload::Data, nullptr, Reply::Gzipped(overTheBound), false, Raised::Socket, 1,
       true},
      {"file reply over the bound", Upload::File, nullptr, Reply::Uncompressed(overTheBound), false, Raised::Socket, 1,
       true},
      {"file reply over the bound, gzip", Upload::File, nullptr, Reply::Gzipped(overTheBound), false, Raised::Socket, 1,
       true},
      {"text reply over the bound", Upload::Text, nullptr, Reply::Uncompressed(overTheBound), false, Raised::Socket, 1,
       true},
      {"text reply over the bound, gzip", Upload::Text, nullptr, Reply::Gzipped(overTheBound), false, Raised::Socket, 1,
       true},
  };
  for (const auto& c : cases) {
    WriteFile(Game("Quest.zip"), "zip");
    WriteFile(Game("Quest.rel"), "rel");
    if (c.missingFile) std::remove(Game(c.missingFile).c_str());
    // Port 1 on the loopback address has nothing listening, so the connection fails and no request
    // reaches the service.
    ServiceUrl = c.nothingListens ? "http://127.0.0.1:1/marobel/dravn/" : service->BaseUrl();
    // Clearing the requests makes RequestCount count only this case.
    service->ClearRequests();
    service->QueueReply(ScriptOf(c.upload), c.reply);
    // The old User-Agent lets the check on headersSet tell whether the post reached its header
    // setup before failing.
    form->Http.Request().UserAgent = "antigo";
    form->Msg->SetCaption("antes");
    AnsiString reply = "x";
    try {
      Send(c.upload, reply);
      ADD_FAILURE() << c.name << ": nothing raised";
    } catch (const std::exception& e) {
      // The expected exception class is chosen from the Raised kind of the case.
      const bool expected = c.raised == Raised::OpenFile ? dynamic_cast<const EFOpenError*>(&e) != nullptr
                            : c.raised == Raised::Protocol
                                ? dynamic_cast<const EIdHTTPProtocolException*>(&e) != nullptr
                                : dynamic_cast<const EIdSocketError*>(&e) != nullptr;
      EXPECT_TRUE(expected) << c.name << ": " << e.what();
      if (c.missingFile) {
        // The open error names the full local path, not just the bare file name.
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + GameDir + c.missingFile) << c.name;
      }
    }
    EXPECT_EQ(reply, "") << c.name;
    EXPECT_EQ(form->Msg->Caption(), "antes") << c.name;
    EXPECT_EQ(service->RequestCount(), c.requestsSent) << c.name;
    EXPECT_EQ(form->Http.Request().UserAgent == kUserAgent, c.headersSet) << c.name;
    // Clearing the replies drops a reply that was never taken (missing file, nothing listening),
    // so it cannot answer the next case.
    service->ClearReplies();
  }
}
