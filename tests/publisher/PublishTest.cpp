// The publish sequence: canonical copies, the four stages, where a run stops, and how the window looks after it.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "CanonicalName.h"
#include "PublishingFixture.h"

using standin::Reply;

namespace {

// Source names for slots 0 to 4; slot 3's name is already its canonical one, so it needs no copy.
const char* const kPictures[] = {"capa.jpg", "b1.png", "ban2.gif", "Quest3.jpg", "b4.jpeg"};
// Each is "Quest", the slot and the last four characters of the source name: "capa.jpg" keeps
// ".jpg" for "Quest0.jpg", while "b4.jpeg" keeps "jpeg" for "Quest4jpeg".
const std::vector<AnsiString> kCanonical = {"Quest0.jpg", "Quest1.png", "Quest2.gif", "Quest3.jpg", "Quest4jpeg"};
const char* const kDone = "Publica\xE7\xE3o completa do jogo foi um sucesso!!!";

}  // namespace

class PublishTest : public PublishingTest {
 protected:
  // Picture i holds "P<i>" so sent bytes and copies show their slot; slot 4 is padded with
  // whitespace to exercise trimming, and Quest.zip starts with other bytes than the chosen zip so
  // its replacement shows.
  void SetUp() override {
    PublishingTest::SetUp();
    for (int i = 0; i < 5; ++i) WriteFile(Game(kPictures[i]), "P" + std::to_string(i));
    SetSlots({"capa.jpg", "b1.png", "ban2.gif", "Quest3.jpg", " b4.jpeg\t"});
    WriteFile(Game("Quest.rel"), "Relat\xF3rio");
    WriteFile(Game("meujogo.zip"), "ZIP-NOVO");
    WriteFile(Game("Quest.zip"), "ZIP-VELHO");
  }
  // Goes through the upload page and the zip choice, as a user would, before clicking Publicar.
  void Publish(const std::string& zip = "meujogo.zip") {
    EnterUploadPage();
    ChooseZip(zip);
    ClickOn(form->Publicar);
  }
  // The state every ended run must leave, whether it completed, stopped or raised: gauge hidden,
  // lamp maroon, Publicar hidden and no zip chosen.
  void ExpectIdle(const char* name) {
    EXPECT_FALSE(form->G1->Visible()) << name;
    EXPECT_EQ(form->Led->Brush().Color, clMaroon) << name;
    EXPECT_FALSE(form->Publicar->Visible()) << name;
    EXPECT_EQ(form->lbZip->Caption(), "") << name;
  }
  // Reads the five picture lines, MainPictureLine through BannerLine4, from the saved Quest.pub,
  // so tests check the disk and not only the form.
  std::vector<AnsiString> SavedSlots() {
    TStringList lines;
    lines.SetText(ReadFile(Game("Quest.pub")));
    std::vector<AnsiString> names;
    for (int line = MainPictureLine; line <= BannerLine4; ++line) names.push_back(lines[line]);
    return names;
  }
};

// Names shorter than four characters are kept whole ("a.b" gives "Quest2a.b"), surrounding
// whitespace including CR is trimmed first, and an empty or blank name gives "" rather than a bare
// prefix and slot.
TEST(CanonicalNameTest, GameSlotAndTheLastFourCharactersOfTheTrimmedName) {
  const struct {
    const char* name;
    int slot;
    const char* canonical;
  } cases[] = {
      {"capa.jpg", 0, "Quest0.jpg"},
      {"Quest0.jpg", 0, "Quest0.jpg"},
      {"capa.jpeg", 1, "Quest1jpeg"},
      {"a.b", 2, "Quest2a.b"},
      {" \tcapa.png\r ", 3, "Quest3.png"},
      {"x", 4, "Quest4x"},
      {"", 2, ""},
      {" \t ", 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicalPictureName("Quest", c.slot, c.name), c.canonical) << c.name;
  EXPECT_EQ(CanonicalZipName("Quest"), "Quest.zip");
}

TEST_F(PublishTest, ACompleteRunSendsEverythingUnderCanonicalNames) {
  Publish();
  // Eight requests in order: the data, the five pictures, the report, then the zip through the
  // same script as the pictures.
  EXPECT_EQ(Scripts(), (std::vector<std::string>{"putddj.php", "putarq.php", "putarq.php", "putarq.php", "putarq.php",
                                                 "putarq.php", "puttxt.php", "putarq.php"}));
  const auto requests = service->Requests();
  for (int i = 0; i < 5; ++i) {
    // Request 0 carries all five canonical names; requests 1 to 5 send picture i under its
    // canonical name with its original bytes.
    EXPECT_EQ(requests[0].Param("Img" + std::to_string(i)), kCanonical[i]);
    EXPECT_EQ(requests[1 + i].Param("Arq"), kCanonical[i]);
    EXPECT_EQ(requests[1 + i].Parts.at(0).Bytes, "P" + std::to_string(i));
    EXPECT_EQ(ReadFile(Game(kCanonical[i])), "P" + std::to_string(i));
    EXPECT_EQ(ReadFile(Game(kPictures[i])), "P" + std::to_string(i));  // the originals stay
  }
  // The data request names the zip as chosen, while its bytes go under the canonical Quest.zip.
  EXPECT_EQ(requests[0].Param("Down"), "meujogo.zip");
  EXPECT_EQ(requests[6].Param("Arq"), "Quest.rel");
  // The report file's bytes arrive with a CR LF appended.
  EXPECT_EQ(requests[6].Parts.at(0).Bytes, "Relat\xF3rio\r\n");
  EXPECT_EQ(requests[7].Param("Arq"), "Quest.zip");
  EXPECT_EQ(requests[7].Parts.at(0).Bytes, "ZIP-NOVO");
  EXPECT_EQ(ReadFile(Game("Quest.zip")), "ZIP-NOVO");  // copied over the old one

  // The form and the saved file now hold the canonical names, while the publication keeps the
  // chosen zip name.
  EXPECT_EQ(Slots(), kCanonical);
  EXPECT_EQ(SavedSlots(), kCanonical);
  EXPECT_EQ(form->Publication().ZipName(), "meujogo.zip");
  EXPECT_EQ(form->Msg->Caption(), kDone);
  ExpectIdle("complete run");
}

TEST_F(PublishTest, TheBarCountsTheStagesAndTheWindowIsPaintedBetweenThem) {
  struct Seen {
    int progress;
    AnsiString message;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  bool lampLit = true;
  // Samples the window whenever the callback runs during the run, ignoring samples taken before
  // the gauge shows.
  WhilePending record([&] {
    if (!form->G1->Visible()) return;
    // In every sample the lamp must be lime and the gauge's maximum 8: one step for the data, each
    // of five pictures, the report and the zip.
    lampLit = lampLit && form->Led->Brush().Color == clLime && form->G1->MaxValue() == 8;
    const Seen now{form->G1->Progress(), form->Msg->Caption()};
    // The zip's copy comes before its step and may be painted, depending on how quickly it goes.
    if (now == Seen{7, "Atualizando pacote zip..."}) return;
    // Only changes are kept, so each stage appears once however often it is sampled.
    if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
  });
  Publish();
  const AnsiString picture =
      "Upload gr\xE1"
      "fico efetuado com sucesso.";
  const std::vector<Seen> expected = {
      {1, "Atualizando dados do jogo..."},
      {2, "Atualizando as Imagens..."},  // the data's own sentence is never painted
      {3, picture},
      {4, picture},
      {5, picture},
      {6, picture},
      {7, "Atualizando o relat\xF3rtio..."},
      {8, "Atualizando pacote zip..."},
  };
  // ASSERT stops before indexing seen if a stage was skipped or painted twice.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].progress, expected[i].progress) << i;
    EXPECT_EQ(seen[i].message, expected[i].message) << i;
  }
  EXPECT_TRUE(lampLit);
}

// A reply passes only as exactly "Ok", so "Ok\r\n" and "Ok " fail; a code with a sentence puts it
// in Msg, while a code without one leaves the stage's progress text.
TEST_F(PublishTest, ARunStopsAfterTheFirstStageThatIsNotOk) {
  const char* const ok = "Ok";
  const struct {
    const char* name;
    const char* data;
    std::vector<const char*> pictures;
    const char* report;
    const char* zip;
    size_t requests;
    const char* message;
  } cases[] = {
      {"data refused", "03", {}, nullptr, nullptr, 1, "Jogo inexistente."},
      {"data reply without a sentence", "Ok\r\n", {}, nullptr, nullptr, 1, "Atualizando dados do jogo..."},
      {"a middle picture refused",
       ok,
       {ok, "02", ok, ok, ok},
       nullptr,
       nullptr,
       6,
       "Upload gr\xE1"
       "fico efetuado com sucesso."},
      {"the last picture refused", ok, {ok, ok, ok, ok, "02"}, nullptr, nullptr, 6, "Senha incorreta."},
      {"later replies without a sentence", ok, {ok, "03", "04", "04", "04"}, nullptr, nullptr, 6, "Jogo inexistente."},
      {"no picture reply with a sentence",
       ok,
       {"04", "05", "", "OK", "x"},
       nullptr,
       nullptr,
       6,
       "Atualizando as Imagens..."},
      {"report refused", ok, {ok, ok, ok, ok, ok}, "01", nullptr, 7, "Usu\xE1rio n\xE3o cadastrado."},
      {"report reply without a sentence", ok, {ok, ok, ok, ok, ok}, "05", nullptr, 7, "Atualizando o relat\xF3rtio..."},
      {"zip refused", ok, {ok, ok, ok, ok, ok}, ok, "03", 8, "Jogo inexistente."},
      {"zip reply without a sentence", ok, {ok, ok, ok, ok, ok}, ok, "Ok ", 8, "Atualizando pacote zip..."},
  };
  // All five pictures are sent before their stage is judged, and Msg shows the last picture reply
  // that has a sentence: "03" then three "04" gives the sentence for "03".
  for (const auto& c : cases) {
    service->ClearRequests();
    // Scripts with nothing queued answer as in the complete run; each case queues replies only up
    // to where it should stop.
    service->QueueReply("putddj.php", Reply::Text(c.data));
    for (const char* picture : c.pictures) service->QueueReply("putarq.php", Reply::Text(picture));
    if (c.report) service->QueueReply("puttxt.php", Reply::Text(c.report));
    if (c.zip) service->QueueReply("putarq.php", Reply::Text(c.zip));
    Publish();
    // The count shows where the run stopped: 1 after the data, 6 after the pictures, 7 after the
    // report, 8 after the zip.
    EXPECT_EQ(service->RequestCount(), c.requests) << c.name;
    EXPECT_EQ(form->Msg->Caption(), c.message) << c.name;
    ExpectIdle(c.name);
    // Drops any queued reply left unused so it cannot answer the next case.
    service->ClearReplies();
  }
}

// The names stand as canonical even though nothing is sent, so the copies and the save come before
// the password check.
TEST_F(PublishTest, AnEmptySignInBoxSendsNothingButTheNamesAreStillSet) {
  form->lgSenha->SetText("");
  Publish();
  EXPECT_EQ(service->RequestCount(), 0u);
  EXPECT_EQ(form->Msg->Caption(), "Informe a sua senha!");
  EXPECT_EQ(SavedSlots(), kCanonical);
  ExpectIdle("empty password");
}

// The window does not stay looking busy after an exception, and the next choice of the zip publishes again.
TEST_F(PublishTest, AnExceptionEndsTheRunAndTheWindowGoesBackToIdle) {
  const struct {
    const char* name;
    const char* removed;  // a file taken away before the run
    // Queued for the first picture request only.
    Reply firstPicture;
    size_t requests;
    AnsiString box;  // empty where the client words it
  } cases[] = {
      {"a picture already under its canonical name gone", "Quest3.jpg", Reply::Text("Ok"), 4,
       "Cannot open file " + GameDir + "Quest3.jpg"},
      {"a picture to copy gone", "b1.png", Reply::Text("Ok"), 0,
       "Cannot copy file " + GameDir + "b1.png to " + GameDir + "Quest1.png"},
      {"server error", nullptr, Reply::WithStatus(500), 2, ""},
      {"a reply over the bound", nullptr, Reply::Gzipped(std::string(TIdHTTP::MaxReplyBytes + 1, '0')), 2,
       "Reply longer than 65536 bytes"},
      {"the zip gone", "meujogo.zip", Reply::Text("Ok"), 7,
       "Cannot copy file " + GameDir + "meujogo.zip to " + GameDir + "Quest.zip"},
  };
  for (const auto& c : cases) {
    service->ClearRequests();
    // The previous pass renamed the slots, so they are set back to the source names.
    SetSlots({"capa.jpg", "b1.png", "ban2.gif", "Quest3.jpg", "b4.jpeg"});
    if (c.removed) std::remove(Game(c.removed).c_str());
    service->QueueReply("putarq.php", c.firstPicture);
    EnterUploadPage();
    form->lbZip->SetCaption("meujogo.zip");  // chosen before it went away
    form->Publicar->Show();
    ClickOn(form->Publicar);
    EXPECT_EQ(service->RequestCount(), c.requests) << c.name;
    const auto boxes = MessageBoxRecorder::Take();
    // Each failed run shows exactly one message box; where the client words the text, only the
    // count is checked.
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    if (!c.box.empty()) {
      EXPECT_EQ(boxes[0], c.box) << c.name;
    }
    ExpectIdle(c.name);

    // Put things right and publish again: the run starts afresh.
    for (int i = 0; i < 5; ++i) WriteFile(Game(kPictures[i]), "P" + std::to_string(i));
    WriteFile(Game("meujogo.zip"), "ZIP-NOVO");
    service->ClearRequests();
    service->ClearReplies();
    Publish();
    EXPECT_EQ(service->RequestCount(), 8u) << c.name;
    EXPECT_EQ(form->Msg->Caption(), kDone) << c.name;
  }
}

// A needed copy that fails would otherwise send whatever older file bears the canonical name.
TEST_F(PublishTest, ACopyThatFailsStopsTheRunBeforeItsFileIsSentAndLeavesTheOlderFile) {
  // 64 KiB, four times the 16 KiB limit of the last case, so that copy cannot finish.
  const std::string bigZip(64 * 1024, 'Z');
  const struct {
    const char* name;
    const char* removed;
    const char* older;  // an earlier run's file under the canonical name
    // 0 for no limit.
    unsigned long sizeLimit;
    const char* source;
    size_t requests;
  } cases[] = {
      {"the zip gone, an older zip present", "meujogo.zip", "Quest.zip", 0, "meujogo.zip", 7},
      {"a picture gone, an older canonical copy present", "ban2.gif", "Quest2.gif", 0, "ban2.gif", 0},
      {"the zip copy cut short by a file-size limit", nullptr, "Quest.zip", 16 * 1024, "meujogo.zip", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service->ClearRequests();
    // Rewritten each case, since an earlier case removed the zip or the older file may have been
    // replaced.
    WriteFile(Game("meujogo.zip"), bigZip);
    WriteFile(Game(c.older), "VELHO");
    if (c.removed) std::remove(Game(c.removed).c_str());
    const std::vector<AnsiString> savedBefore = SavedSlots();
    const std::string canonical = c.older;
    {
      // The limit exists only for the click; it is destroyed at the end of the block, before the
      // files are rewritten.
      std::unique_ptr<FileSizeLimit> limit;
      if (c.sizeLimit) limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
      EnterUploadPage();
      form->lbZip->SetCaption("meujogo.zip");
      form->Publicar->Show();
      ClickOn(form->Publicar);
    }
    EXPECT_EQ(MessageBoxRecorder::Take(),
              std::vector<AnsiString>{"Cannot copy file " + GameDir + c.source + " to " + GameDir + canonical});
    EXPECT_EQ(service->RequestCount(), c.requests);
    // No request names the canonical file, so the older content is never sent in place of the
    // failed copy.
    for (const auto& r : service->Requests()) EXPECT_NE(r.Param("Arq"), canonical);
    EXPECT_EQ(ReadFile(Game(c.older)), "VELHO");
    // With 0 requests the run stopped at a picture copy, before the names were saved.
    if (c.requests == 0) {
      EXPECT_EQ(SavedSlots(), savedBefore);  // the names are saved only once every copy is made
    }
    ExpectIdle(c.name);
    size_t files = 0;
    // Names such as "Quest.zip." followed by anything count as leftovers; the canonical file
    // itself has no trailing dot.
    for (const auto& entry : std::filesystem::directory_iterator(product / "Quest"))
      files += entry.path().filename().string().starts_with(canonical + ".");  // a temporary left behind
    EXPECT_EQ(files, 0u);
    // Restores the pictures and source names for the next case.
    for (int i = 0; i < 5; ++i) WriteFile(Game(kPictures[i]), "P" + std::to_string(i));
    SetSlots({"capa.jpg", "b1.png", "ban2.gif", "Quest3.jpg", "b4.jpeg"});
  }
}

// A named pipe that no program writes, where the run reads or copies a file, ends the run at once with the error of a
// file that cannot be opened or copied; the window goes on, and with a file in its place the next run publishes.
TEST_F(PublishTest, ANamedPipeInPlaceOfAFileEndsTheRunWithItsErrorInsteadOfWaiting) {
  const struct {
    const char* name;
    const char* pipe;
    const char* zip;  // the chosen zip
    size_t requests;
    AnsiString box;
  } cases[] = {
      {"the report", "Quest.rel", "meujogo.zip", 6, "Cannot open file " + GameDir + "Quest.rel"},
      {"a picture under its canonical name", "Quest3.jpg", "meujogo.zip", 4,
       "Cannot open file " + GameDir + "Quest3.jpg"},
      {"a picture to copy", "b1.png", "meujogo.zip", 0,
       "Cannot copy file " + GameDir + "b1.png to " + GameDir + "Quest1.png"},
      {"the zip to copy", "meujogo.zip", "meujogo.zip", 7,
       "Cannot copy file " + GameDir + "meujogo.zip to " + GameDir + "Quest.zip"},
      {"the zip under its canonical name", "Quest.zip", "Quest.zip", 7, "Cannot open file " + GameDir + "Quest.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the file's bytes so it can be put back after the pipe.
    const std::string kept = ReadFile(Game(c.pipe));
    std::remove(Game(c.pipe).c_str());
    service->ClearRequests();
    SetSlots({"capa.jpg", "b1.png", "ban2.gif", "Quest3.jpg", "b4.jpeg"});
    {
      const NamedPipe pipe(Game(c.pipe));
      EnterUploadPage();
      form->lbZip->SetCaption(c.zip);  // a pipe is not listed: chosen while it was a file
      form->Publicar->Show();
      ClickOn(form->Publicar);
      EXPECT_FALSE(pipe.Released()) << "the run waited on the pipe";
    }
    EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{c.box});
    EXPECT_EQ(service->RequestCount(), c.requests);
    ExpectIdle(c.name);

    // The file goes back, and a run with the same zip choice completes all 8 requests.
    WriteFile(Game(c.pipe), kept);
    service->ClearRequests();
    Publish(c.zip);
    EXPECT_EQ(service->RequestCount(), 8u);
    EXPECT_EQ(form->Msg->Caption(), kDone);
  }
}

// Publishing does not open a private picture or zip to others through its canonical copy.
TEST_F(PublishTest, ACanonicalCopyIsNoMoreOpenThanItsSource) {
  // Quest.zip is removed so the zip copy creates a new file, as Quest3.gif is; Quest1.png already
  // exists with mode 0640.
  std::remove(Game("Quest.zip").c_str());
  // "faixa3.gif" keeps ".gif", so slot 3 is copied to Quest3.gif.
  WriteFile(Game("faixa3.gif"), "P3");
  SetSlots({"capa.jpg", "b1.png", "ban2.gif", "faixa3.gif", "b4.jpeg"});
  WriteFile(Game("Quest1.png"), "an earlier copy");
  ::chmod(Game("Quest1.png").c_str(), 0640);
  for (const char* file : {"faixa3.gif", "b1.png", "meujogo.zip"}) ::chmod(Game(file).c_str(), 0600);
  Publish();
  EXPECT_EQ(form->Msg->Caption(), kDone);
  const auto mode = [&](const char* file) {
    struct stat st {};
    ::stat(Game(file).c_str(), &st);
    // Keeps the permission bits with setuid, setgid and sticky, dropping the file type.
    return st.st_mode & 07777;
  };
  // New copies take the source's 0600; the existing Quest1.png keeps 0640 but gets the new bytes.
  EXPECT_EQ(mode("Quest3.gif"), 0600u);
  EXPECT_EQ(mode("Quest.zip"), 0600u);
  EXPECT_EQ(mode("Quest1.png"), 0640u);  // an existing copy keeps its own
  EXPECT_EQ(ReadFile(Game("Quest1.png")), "P1");
}

TEST_F(PublishTest, ACopyBetweenTwoNamesOfOneFileLeavesItAsItIs) {
  std::remove(Game("Quest.zip").c_str());
  // Quest.zip and meujogo.zip become two names of one file, and Quest0.jpg a symlink to slot 0's
  // source.
  std::filesystem::create_hard_link(Game("meujogo.zip"), Game("Quest.zip"));
  std::filesystem::create_symlink("capa.jpg", Game("Quest0.jpg"));
  const auto linksBefore = std::filesystem::hard_link_count(Game("Quest.zip"));
  Publish();
  EXPECT_EQ(form->Msg->Caption(), kDone);
  // Request 1 is picture 0 and request 7 the zip; both still carry their source's bytes.
  EXPECT_EQ(service->Requests().at(1).Parts.at(0).Bytes, "P0");
  EXPECT_EQ(service->Requests().at(7).Parts.at(0).Bytes, "ZIP-NOVO");
  // A link is no second name: the copy takes its place, and the picture it named stays.
  EXPECT_FALSE(std::filesystem::is_symlink(Game("Quest0.jpg")));
  EXPECT_EQ(ReadFile(Game("Quest0.jpg")), "P0");
  EXPECT_EQ(ReadFile(Game("capa.jpg")), "P0");
  // The hard link survives with its count and content unchanged.
  EXPECT_EQ(std::filesystem::hard_link_count(Game("Quest.zip")), linksBefore);
  EXPECT_EQ(ReadFile(Game("meujogo.zip")), "ZIP-NOVO");
}

// A link planted at a canonical name, to a file elsewhere or to nothing yet, is replaced by the copy: every file that
// a publication writes lies in the game folder, and what the link named stays as it was.
TEST_F(PublishTest, ACanonicalCopyReplacesALinkAtItsNameInsteadOfWritingThroughIt) {
  // Slot 1's source is a shell script so its bytes can be told apart from the outside file's.
  const std::string script = "#!/bin/sh\necho ol\xE1\n";
  MakeDir(product / "fora");
  WriteFile(product / "fora/perfil", "# o perfil de quem publica\n");
  WriteFile(Game("b1.png"), script);
  // Quest1.png points at an existing file outside the game folder, and Quest.zip at a path not yet
  // there.
  std::filesystem::create_symlink(product / "fora/perfil", Game("Quest1.png"));
  std::remove(Game("Quest.zip").c_str());
  std::filesystem::create_symlink(product / "fora/novo.zip", Game("Quest.zip"));
  Publish();
  EXPECT_EQ(form->Msg->Caption(), kDone);
  EXPECT_EQ(ReadFile(product / "fora/perfil"), "# o perfil de quem publica\n");
  // The dangling link's target must not come into being.
  EXPECT_FALSE(std::filesystem::exists(product / "fora/novo.zip"));
  for (const char* copy : {"Quest1.png", "Quest.zip"}) EXPECT_FALSE(std::filesystem::is_symlink(Game(copy))) << copy;
  EXPECT_EQ(ReadFile(Game("Quest1.png")), script);
  EXPECT_EQ(ReadFile(Game("Quest.zip")), "ZIP-NOVO");
  // Requests 2 and 7 are picture 1 and the zip; they carry the copies' bytes.
  EXPECT_EQ(service->Requests().at(2).Parts.at(0).Bytes, script);
  EXPECT_EQ(service->Requests().at(7).Parts.at(0).Bytes, "ZIP-NOVO");
}

// A picture line of a game folder that someone else prepared may hold a path: it is refused before anything is read,
// copied or sent, with the error of a missing picture, and the lines stay as they were.
TEST_F(PublishTest, APictureNameThatIsNotAPlainNameOfTheGameFolderIsRefusedBeforeAnythingIsReadOrSent) {
  MakeDir(product / "segredo");
  WriteFile(product / "segredo/chave", "SEGREDO");
  MakeDir(Game("sub"));
  WriteFile(Game("sub/b2.gif"), "SUB");
  MakeDir(Game("Quest0"));
  WriteFile(Game("Quest0/x.j"), "SUB");
  // A backslash is an ordinary character in a Linux file name.
  WriteFile(Game("..\\segredo.png"), "BARRA");  // a name of the game folder here, a path where the files came from
  // Non-blocking watches record any open or read of the outside folder, the subfolders and the
  // backslash-named file.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  for (const std::string& path : {product / "segredo", Game("sub"), Game("Quest0"), Game("..\\segredo.png")})
    ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_ACCESS), 0) << path;
  const auto copyError = [](const AnsiString& name, const AnsiString& canonical) {
    return "Cannot copy file " + GameDir + name + " to " + GameDir + canonical;
  };
  const struct {
    const char* name;
    int slot;
    const char* line;
    AnsiString box;
  } cases[] = {
      {"a path out of the game folder", 0, "../segredo/chave", copyError("../segredo/chave", "Quest0have")},
      {"a path with the other separator", 1, "..\\segredo.png", copyError("..\\segredo.png", "Quest1.png")},
      {"a path into a subfolder", 2, " sub/b2.gif ", copyError("sub/b2.gif", "Quest2.gif")},
      {"the folder above", 3, "..", copyError("..", "Quest3..")},
      {"the game folder itself", 4, ".", copyError(".", "Quest4.")},
      {"a path that is its own canonical name", 0, "Quest0/x.j", "Cannot open file " + GameDir + "Quest0/x.j"},
  };
  const std::vector<AnsiString> plain = {"capa.jpg", "b1.png", "ban2.gif", "Quest3.jpg", "b4.jpeg"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service->ClearRequests();
    std::vector<AnsiString> names = plain;
    names[c.slot] = c.line;
    SetSlots(names);
    const std::vector<AnsiString> savedBefore = SavedSlots();
    Publish();
    EXPECT_EQ(MessageBoxRecorder::Take(), std::vector<AnsiString>{c.box});
    EXPECT_EQ(service->RequestCount(), 0u);
    // None of the would-be canonical copies may exist.
    for (const char* copy : {"Quest0.jpg", "Quest1.png", "Quest2.gif", "Quest4jpeg", "Quest0have", "Quest3.."})
      EXPECT_FALSE(std::filesystem::exists(Game(copy))) << copy;
    EXPECT_EQ(SavedSlots(), savedBefore);
    char events[4096];
    // A non-blocking inotify read returns -1 when no event is queued, so a positive count means a
    // watched path was opened or read.
    EXPECT_LE(::read(watch, events, sizeof events), 0)
        << "a file that is not a plain entry of the game folder was read";
    ExpectIdle(c.name);
  }
  ::close(watch);
  // The outside file's content is unchanged.
  EXPECT_EQ(ReadFile(product / "segredo/chave"), "SEGREDO");
}

// The run sends the pictures it has and counts an empty slot as a picture that failed.
TEST_F(PublishTest, AnEmptySlotIsAMissingPictureAndTheOthersStillGo) {
  const struct {
    const char* name;
    std::vector<AnsiString> names;  // in the five slots
    std::vector<AnsiString> sent;
    const char* message;
  } cases[] = {
      {"the last slot empty",
       {"capa.jpg", "b1.png", "ban2.gif", "Quest3.jpg", "  "},
       {"Quest0.jpg", "Quest1.png", "Quest2.gif", "Quest3.jpg"},
       "Falta a imagem 4."},
      {"a middle slot empty",
       {"capa.jpg", "b1.png", "", "Quest3.jpg", "b4.jpeg"},
       {"Quest0.jpg", "Quest1.png", "Quest3.jpg", "Quest4jpeg"},
       "Falta a imagem 2."},
      {"two slots empty",
       {"capa.jpg", "\t", "ban2.gif", "", "b4.jpeg"},
       {"Quest0.jpg", "Quest2.gif", "Quest4jpeg"},
       "Falta a imagem 1."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs twice, so the second run starts from the canonical names the first one saved.
    SetSlots(c.names);
    for (int run = 0; run < 2; ++run) {
      service->ClearRequests();
      Publish();
      const auto requests = service->Requests();
      ASSERT_EQ(requests.size(), 1 + c.sent.size()) << run;  // the data and the pictures there are, nothing more
      std::vector<AnsiString> sent;
      for (size_t i = 1; i < requests.size(); ++i) sent.push_back(requests[i].Param("Arq"));
      EXPECT_EQ(sent, c.sent) << run;
      for (int slot = 0; slot < 5; ++slot) {
        // A slot of only whitespace counts as empty and stays "" on the form, in the saved file
        // and in its Img parameter.
        if (Trim(c.names[slot]).empty()) {
          EXPECT_EQ(Slots()[slot], "") << run;
          EXPECT_EQ(SavedSlots()[slot], "") << run;
          EXPECT_EQ(requests[0].Param("Img" + std::to_string(slot)), "") << run;
        }
      }
      // Msg names the first empty slot, e.g. slot 1 when slots 1 and 3 are empty.
      EXPECT_EQ(form->Msg->Caption(), c.message) << run;
      ExpectIdle(c.name);
    }
  }
  // An empty name gives an empty canonical name, so no file is named after the bare prefix and
  // slot.
  EXPECT_FALSE(FileExists(Game("Quest4")));
}

TEST_F(PublishTest, SlotsTakeTheirCanonicalNamesInOrder) {
  // Slot 0's copy replaces Quest0.png before slot 1 copies that file.
  WriteFile(Game("outra.png"), "NOVA");
  WriteFile(Game("Quest0.png"), "VELHA");
  WriteFile(Game("a.b"), "AB");
  SetSlots({"outra.png", "Quest0.png", "a.b", "Quest3.jpg", "b4.jpeg"});
  Publish();
  EXPECT_EQ(ReadFile(Game("Quest0.png")), "NOVA");
  // Quest1.png holds "NOVA", not "VELHA", because slot 1's source was already replaced by slot 0's
  // copy.
  EXPECT_EQ(ReadFile(Game("Quest1.png")), "NOVA");
  // "a.b" is shorter than four characters and kept whole.
  EXPECT_EQ(ReadFile(Game("Quest2a.b")), "AB");
  EXPECT_EQ(Slots(), (std::vector<AnsiString>{"Quest0.png", "Quest1.png", "Quest2a.b", "Quest3.jpg", "Quest4jpeg"}));
  EXPECT_EQ(form->Msg->Caption(), kDone);
}

TEST_F(PublishTest, ClicksWhileARunIsInProgressAreIgnored) {
  form->Abok1->SetPageIndex(PageUpload);
  int clicks = 0;
  WhilePending clickAgain([&] {
    // Clicks only once, the first time the gauge shows mid-run.
    if (!form->G1->Visible() || clicks++ > 0) return;
    ClickOn(form->Publicar);
    form->btLoginClick(form->btLogin);  // the sign-in shares the client with the run
  });
  Publish();
  EXPECT_EQ(clicks > 0, true);
  // Exactly 8 requests and the done message show neither extra click added a request or disturbed
  // the run.
  EXPECT_EQ(service->RequestCount(), 8u);
  EXPECT_EQ(form->Msg->Caption(), kDone);
}
