// Step 2: creating an account and signing in against the stand-in service over loopback HTTP.
#include "IdHTTP.h"
#include "Online.h"
#include "ServiceFixture.h"

using standin::Reply;

namespace {

// Returns a copy of the reply with a Location header added, for a 200 that still names another
// address.
Reply NamingLocation(Reply reply, const std::string& location) {
  reply.Headers.emplace_back("Location", location);
  return reply;
}

}  // namespace

// A fixture on the sign-in page whose online probe records the lamp colour at the moment it is
// asked; lampDuringRequest stays -1 when the probe never runs.
class AccountTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    lampDuringRequest = -1;
    SetOnlineProbe([this] {
      // Captured at the moment the handler asks the probe, so it shows the lamp's colour at that
      // point of a request.
      lampDuringRequest = form->Led->Brush().Color;
      return true;
    });
    form->Abok1->SetPageIndex(PageLogin);
  }

  void FillRegistration(const AnsiString& name, const AnsiString& password, const AnsiString& email) {
    form->edNome->SetText(name);
    form->edSenha->SetText(password);
    form->edEmail->SetText(email);
  }
  void SignIn(const AnsiString& name, const AnsiString& password) {
    form->lgNome->SetText(name);
    form->lgSenha->SetText(password);
    ClickOn(form->btLogin);
  }

  // Presses the button of the script's request with every box filled, the status line showing status before.
  void SendFromStatus(const char* script, const AnsiString& status) {
    // The registration boxes are always filled with a, b and c, so no empty-box check stops the
    // request, and edNome then shows whether the handler copied or cleared them.
    FillRegistration("a", "b", "c");
    // A known status before the request, so a reply that the handler ignores leaves it readable.
    form->Msg->SetCaption(status);
    if (std::string(script) == "pubCad.php")
      ClickOn(form->btNewUsr);
    else
      SignIn("a", "b");
  }

  TColor lampDuringRequest = -1;
};

TEST_F(AccountTest, RegistrationSendsTheTypedBytesAndFillsTheSignInBoxes) {
  // A byte above 127, spaces and characters reserved in URLs, to trace the encoding checked below.
  FillRegistration("Jo\xE3o da Silva", "p&s#s+%", "jo\xE3o@ex.com");
  ClickOn(form->btNewUsr);
  const auto request = service->LastRequest();
  EXPECT_EQ(request.Method, "GET");
  // The target encodes 0xE3 as %E3 and spaces as underscores; it encodes &, #, + and % as %26,
  // %23, %2B and %25, and @ as %40.
  EXPECT_EQ(request.Target,
            "/marobel/dravn/pubCad.php?Nome=Jo%E3o_da_Silva&Senha=p%26s%23s%2B%25&Email=jo%E3o%40ex.com");
  // Decoding the parameter must give back the exact password.
  EXPECT_EQ(request.Param("Senha"), "p&s#s+%");
  EXPECT_EQ(request.Header("Accept"), "text/html, */*");
  EXPECT_EQ(form->Msg->Caption(), "Cadastro criado com sucesso!");
  // Lime while the request ran, maroon after it.
  EXPECT_EQ(lampDuringRequest, clLime);
  EXPECT_EQ(form->Led->Brush().Color, clMaroon);
  // After a registration the sign-in boxes hold the new name and password, and the registration
  // boxes are empty.
  EXPECT_EQ(form->lgNome->Text(), "Jo\xE3o da Silva");
  EXPECT_EQ(form->lgSenha->Text(), "p&s#s+%");
  EXPECT_EQ(form->edNome->Text() + form->edSenha->Text() + form->edEmail->Text(), "");
  EXPECT_TRUE(form->Label7->Visible());
  EXPECT_TRUE(form->Lbx2->Visible());

  // The account that was made signs in with exactly those bytes.
  ClickOn(form->btLogin);
  // The sign-in request encodes the same bytes in the same way.
  EXPECT_EQ(service->LastRequest().Target, "/marobel/dravn/pubLog.php?Nome=Jo%E3o_da_Silva&Senha=p%26s%23s%2B%25");
  EXPECT_EQ(form->Msg->Caption(), "Ok...");
}

TEST_F(AccountTest, EveryReplyCodeShowsItsSentence) {
  const struct {
    const char* script;
    const char* reply;
    const char* message;
  } cases[] = {
      {"pubCad.php", "01", "Erro ao criar cadastro!"},
      {"pubCad.php", "02", "Já existe uma conta para este e-mail!"},
      {"pubCad.php", "03", "Este nome já está sendo usado, tente outro!"},
      {"pubCad.php", "04", "antes"},
      {"pubLog.php", "01", "Nome não confere!"},
      {"pubLog.php", "02", "Senha não confere!"},
      {"pubLog.php", "03", "antes"},
      {"pubLog.php", "Ok ", "antes"},
      {"pubLog.php", " Ok", "antes"},
      {"pubLog.php", "ok\r\n1\r\n2", "antes"},
  };
  // Registration knows codes 01 to 03 and sign-in knows 01 and 02. A sign-in 03, a registration
  // 04, an Ok with a space on either side and a lower-case ok all leave the status at antes. They
  // also keep Label7 hidden and the registration boxes filled.
  for (const auto& c : cases) {
    service->QueueReply(c.script, Reply::Text(c.reply));
    SendFromStatus(c.script, "antes");
    EXPECT_EQ(form->Msg->Caption(), c.message) << c.script << " " << c.reply;
    EXPECT_FALSE(form->Label7->Visible()) << c.reply;
    EXPECT_EQ(form->edNome->Text(), "a");
  }
}

TEST_F(AccountTest, TheCountsLineEndsDifferentlyForEachRequestWhateverTheLineEnds) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    // The reply holds Ok, then 3 allowed and 1 published, each line ended the same way.
    const std::string body = std::string("Ok") + end + "3" + end + "1" + end;
    service->QueueReply("pubCad.php", Reply::Text(body));
    FillRegistration("a", "b", "c");
    ClickOn(form->btNewUsr);
    // The registration caption ends in jogos. while the sign-in caption ends in jogo(s).; the
    // stored counts are checked after the sign-in.
    EXPECT_EQ(form->Lbx2->Caption(), "Você pode publicar 3 jogo(s). Já publicou 1 jogos.");
    service->QueueReply("pubLog.php", Reply::Text(body));
    SignIn("a", "b");
    EXPECT_EQ(form->Lbx2->Caption(), "Você pode publicar 3 jogo(s). Já publicou 1 jogo(s).");
    EXPECT_EQ(AllowedGames, 3);
    EXPECT_EQ(PublishedGames, 1);
  }
}

TEST_F(AccountTest, RepliesThatLackLinesOrNumbersStopWithThePlatformError) {
  const struct {
    const char* script;
    const char* reply;
    const char* error;
    const char* message;  // the status line as the handler leaves it
  } shortReplies[] = {
      {"pubLog.php", "", "List index out of bounds (0)", "antes"},
      {"pubLog.php", "Ok", "List index out of bounds (1)", "Ok..."},
      {"pubLog.php", "Ok\r\n5", "List index out of bounds (2)", "Ok..."},
      {"pubCad.php", "", "List index out of bounds (0)", "antes"},
      {"pubCad.php", "Ok", "List index out of bounds (1)", "Cadastro criado com sucesso!"},
      {"pubCad.php", "Ok\r\n5", "List index out of bounds (2)", "Cadastro criado com sucesso!"},
  };
  for (const auto& c : shortReplies) {
    SCOPED_TRACE(std::string(c.script) + " \"" + c.reply + "\"");
    service->QueueReply(c.script, Reply::Text(c.reply));
    SendFromStatus(c.script, "antes");
    EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{c.error});
    // The status set before the failing read stays: antes when the first line is missing,
    // otherwise the success sentence of that request.
    EXPECT_EQ(form->Msg->Caption(), c.message);
    EXPECT_FALSE(form->Label7->Visible());
    EXPECT_EQ(form->edNome->Text(), "a");  // neither copied nor cleared
  }

  // Preset counts show which of them a failed conversion leaves untouched.
  AllowedGames = 7;
  PublishedGames = 8;
  service->QueueReply("pubLog.php", Reply::Text("Ok\r\nabc\r\n2"));
  SignIn("a", "b");
  EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{"'abc' is not a valid integer value"});
  // The caption takes the raw lines, so it shows abc although converting that line fails.
  EXPECT_EQ(form->Lbx2->Caption(), "Você pode publicar abc jogo(s). Já publicou 2 jogo(s).");
  EXPECT_TRUE(form->Label7->Visible());
  EXPECT_EQ(AllowedGames, 7);
  EXPECT_EQ(PublishedGames, 8);

  service->QueueReply("pubLog.php", Reply::Text("Ok\r\n4\r\nx"));
  SignIn("a", "b");
  EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{"'x' is not a valid integer value"});
  // The allowed count is stored before the published one is converted, so 4 is kept while 8 stays
  // untouched.
  EXPECT_EQ(AllowedGames, 4);
  EXPECT_EQ(PublishedGames, 8);
}

TEST_F(AccountTest, FailedRequestsAskToTryAgain) {
  // Half a second, so the stalling reply runs out the read time-out quickly.
  form->Http.ReadTimeout = 500;
  const struct {
    const char* name;
    Reply reply;
  } cases[] = {
      {"500", Reply::WithStatus(500, "Ok\r\n1\r\n1")},
      {"302", Reply::Redirect("/marobel/dravn/other.php")},
      {"200 naming a new location", NamingLocation(Reply::Text("Ok\r\n1\r\n1"), "/marobel/dravn/other.php")},
      {"stall", Reply::Stalling(std::chrono::minutes(1), "Ok\r\n1\r\n1")},  // however loaded, far past the time-out
  };
  // A server error, a redirect and a 200 naming another location are all treated as failures, as
  // is a reply that does not arrive in time.
  for (const auto& c : cases) {
    service->QueueReply("pubLog.php", c.reply);
    SignIn("a", "b");
    EXPECT_EQ(form->Msg->Caption(), "Tente novamente!") << c.name;
    EXPECT_EQ(form->Led->Brush().Color, clMaroon) << c.name;
    EXPECT_FALSE(form->Label7->Visible()) << c.name;
  }
  // Port 1 on loopback, where the connection itself fails.
  ServiceUrl = "http://127.0.0.1:1/marobel/dravn/";  // nothing listens there
  SignIn("a", "b");
  EXPECT_EQ(form->Msg->Caption(), "Tente novamente!");
}

TEST_F(AccountTest, RepliesLongerThanTheBoundAskToTryAgainAndShowNothingOfThem) {
  // A counts line that would otherwise go whole into the counts label and the error box.
  const std::string longReply = "Ok\r\n" + std::string(TIdHTTP::MaxReplyBytes, '7') + "\r\n1";
  // After a publishing request the client accepts compressed replies, and decodes them.
  form->Http.Request().AcceptEncoding = "gzip, deflate";
  // Each script gets a plain and a gzipped body; the trace tells them apart by whether the reply
  // carries headers.
  const struct {
    const char* script;
    Reply reply;
  } cases[] = {
      {"pubLog.php", Reply::Uncompressed(longReply)},
      {"pubLog.php", Reply::Gzipped(longReply)},
      {"pubCad.php", Reply::Uncompressed(longReply)},
      {"pubCad.php", Reply::Gzipped(longReply)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.reply.Headers.empty() ? " plain" : " gzip"));
    service->QueueReply(c.script, c.reply);
    SendFromStatus(c.script, "antes");
    // An oversized reply is dropped whole: no error box and no counts label, the lamp goes back to
    // maroon, and the boxes stay untouched.
    EXPECT_EQ(form->Msg->Caption(), "Tente novamente!");
    EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{});
    EXPECT_EQ(form->Led->Brush().Color, clMaroon);
    EXPECT_FALSE(form->Lbx2->Visible());
    EXPECT_FALSE(form->Label7->Visible());
    EXPECT_EQ(form->edNome->Text(), "a");
  }
  // The next reply is taken as usual.
  service->QueueReply("pubLog.php", Reply::Gzipped("Ok\r\n3\r\n1"));
  // An ordinary gzipped reply afterwards shows that the bound leaves nothing behind.
  SignIn("a", "b");
  EXPECT_EQ(form->Msg->Caption(), "Ok...");
  EXPECT_EQ(form->Lbx2->Caption(), "Você pode publicar 3 jogo(s). Já publicou 1 jogo(s).");
}

TEST_F(AccountTest, WithoutAConnectionNothingIsSent) {
  // Label7 is shown first, to prove that the offline path leaves it as it was.
  form->Label7->Show();
  SetOnlineProbe([] { return false; });
  SignIn("a", "b");
  EXPECT_EQ(form->Msg->Caption(), "Sem conexão!!!");
  EXPECT_EQ(form->Led->Brush().Color, clMaroon);
  EXPECT_EQ(service->RequestCount(), 0u);
  EXPECT_TRUE(form->Label7->Visible());
}

TEST_F(AccountTest, CookiesOfOneReplyGoBackWithTheNext) {
  // The first reply sets sid, and the second sign-in must send it back.
  service->QueueReply("pubLog.php", Reply::Text("02").SetCookie("sid=abc123; Path=/"));
  SignIn("a", "b");
  SignIn("a", "b");
  EXPECT_EQ(service->LastRequest().Cookie("sid"), "abc123");
}

TEST_F(AccountTest, EmptyBoxesAreReportedInOrderAndNothingIsSent) {
  const struct {
    const char* name;
    const char* password;
    const char* email;
    const char* message;
  } registration[] = {
      {"", "", "", "Informe o seu nome de acesso (pode ser o nome completo)!"},
      {"a", "", "", "Defina uma senha!"},
      {"a", "b", "", "Informe seu e-mail!"},
  };
  // The boxes are checked in the order name, password, e-mail, and each message names the first
  // empty one.
  for (const auto& c : registration) {
    FillRegistration(c.name, c.password, c.email);
    ClickOn(form->btNewUsr);
    EXPECT_EQ(form->Msg->Caption(), c.message);
  }
  SignIn("", "");
  EXPECT_EQ(form->Msg->Caption(), "Informe o seu nome de acesso!");
  // A single space counts as a name, so the password check is reached.
  SignIn(" ", "");
  EXPECT_EQ(form->Msg->Caption(), "Informa sua senha!");
  EXPECT_EQ(service->RequestCount(), 0u);
  // -1 shows that the probe was never asked, so the boxes are checked before any connection test.
  EXPECT_EQ(lampDuringRequest, -1);
}

TEST_F(AccountTest, TheBoxesRefuseTextBeyondTheirLimits) {
  const struct {
    TEdit* box;
    size_t limit;
  } cases[] = {{form->edNome, 48}, {form->lgNome, 48}, {form->edSenha, 16}, {form->lgSenha, 16}};
  // Names take 48 characters and passwords 16, so 60 typed characters are cut to those lengths.
  for (const auto& c : cases) {
    TypeText(c.box, QString(60, 'x'));
    EXPECT_EQ(c.box->Text().size(), c.limit) << c.box->Name();
  }
  // The e-mail box keeps all 100 typed characters.
  TypeText(form->edEmail, QString(100, 'y'));
  EXPECT_EQ(form->edEmail->Text().size(), 100u);
}

TEST_F(AccountTest, AClickWhileARequestWaitsIsIgnored) {
  bool clickedAgain = false;
  // The probe runs inside the first request, so clicks made there arrive while it waits; the flag
  // makes only its first call click.
  SetOnlineProbe([&] {
    if (!clickedAgain) {
      clickedAgain = true;
      ClickOn(form->btLogin);  // handled while the first request runs, as pending input would be
      ClickOn(form->btNewUsr);
    }
    return true;
  });
  FillRegistration("a", "b", "c");
  SignIn("a", "b");
  EXPECT_TRUE(clickedAgain);
  // Neither the second sign-in nor the registration sent a request.
  EXPECT_EQ(service->RequestCount(), 1u);
}
