// The window while a request runs: it keeps painting, drops what the user does meanwhile, still closes, and the run
// keeps to the game it started with; a file that shrinks while it is sent fails at once.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <chrono>
#include <filesystem>

#include "Application.h"
#include "PublishingFixture.h"

using standin::Reply;

namespace {

const char* const kDone = "Publica\xE7\xE3o completa do jogo foi um sucesso!!!";
// A stalled reply waits this long unless the test ends its stall. A run that is stopped ends in a small part of it,
// one that waits for the reply takes all of it, however loaded the machine: a bound of half tells them apart.
constexpr std::chrono::seconds kStall{60};

class PaintCounter : public QObject {
 public:
  bool counting = false;
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (counting && event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void PostClick(QWidget* widget, Qt::MouseButton button) {
  const QPointF at(3, 3), global = widget->mapToGlobal(QPoint(3, 3));
  QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, button, button, {}));
  QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, button, {}, {}));
}

void PostKey(QWidget* widget, int key) {
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

}  // namespace

class TransferTest : public PublishingTest {
 protected:
  void SetUp() override {
    PublishingTest::SetUp();
    MakeReadyToPublish();
    WriteFile(Game("outro.zip"), "ZIP-OUTRO");
  }
  void Publish() {
    EnterUploadPage();
    ChooseZip("meujogo.zip");
    ClickOn(form->Publicar);
  }
  // The presentation data is on its way and its reply not yet in.
  bool DataRequestWaits() const {
    return service->RequestCount() == 1 && form->Msg->Caption() == "Atualizando dados do jogo...";
  }
};

TEST_F(TransferTest, TheWindowKeepsPaintingDuringARequestAndDropsWhatArrivesMeanwhile) {
  service->QueueReply("putddj.php", Reply::Stalling(kStall, "Ok"));
  PaintCounter counter;
  form->Msg->Impl().widget->installEventFilter(&counter);
  bool posted = false;
  WhilePending duringTheRequest([&] {
    counter.counting = DataRequestWaits();
    if (!counter.counting) return;
    form->Msg->Impl().widget->update();  // as a window moved over it would ask
    if (counter.paints >= 5) service->EndStalls();
    if (posted) return;
    posted = true;
    PostClick(form->btAdvs->Impl().widget, Qt::LeftButton);   // "selecionar"
    PostClick(form->Label36->Impl().widget, Qt::LeftButton);  // "anterior"
    PostClick(form->btFim->Impl().widget, Qt::RightButton);
    QWidget* zips = form->Zips->Impl().widget;
    PostKey(zips, Qt::Key_Up);
    PostKey(zips, Qt::Key_Down);
  });
  Publish();
  ProcessPendingMessages();
  ProcessPendingMessages();

  EXPECT_TRUE(posted);
  // The reply came once the window had painted five times while it waited; a window that did not paint meanwhile
  // would have waited out the stall.
  EXPECT_GE(counter.paints, 5);
  EXPECT_EQ(service->RequestCount(), 8u);
  EXPECT_EQ(form->Msg->Caption(), kDone);
  // Nothing that was clicked or pressed meanwhile reached its control, then or later.
  EXPECT_EQ(form->Abok1->PageIndex(), PageUpload);
  EXPECT_FALSE(form->Publicar->Visible());
  EXPECT_EQ(form->lbZip->Caption(), "");
  EXPECT_EQ(form->Publication().ZipName(), "meujogo.zip");
}

TEST_F(TransferTest, ALeftClickOnTheCloseButtonStopsARequestAtOnceAndEndsTheProgram) {
  int argc = 0;
  TApplication app(argc, nullptr);
  service->QueueReply("putddj.php", Reply::Stalling(kStall, "Ok"));
  bool rightClickEnded = true;
  bool clicked = false;
  WhilePending duringTheRequest([&] {
    if (clicked || !DataRequestWaits()) return;
    clicked = true;
    ClickOn(form->btFim, false);
    rightClickEnded = app.Terminated();
    ClickOn(form->btFim);
  });
  const auto start = std::chrono::steady_clock::now();
  Publish();
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_TRUE(clicked);
  EXPECT_FALSE(rightClickEnded);
  EXPECT_TRUE(app.Terminated());
  EXPECT_LT(took, kStall / 2);  // it did not wait for the stalled reply
  EXPECT_EQ(service->RequestCount(), 1u);
  EXPECT_EQ(form->Msg->Caption(), "Atualizando dados do jogo...");  // nor read one
  EXPECT_TRUE(MessageBoxRecorder::Take().empty());
  EXPECT_FALSE(form->G1->Visible());
  EXPECT_EQ(form->Led->Brush().Color, clMaroon);
}

// A close request from the system (the task bar, a window manager) does there what the close button's click does.
TEST_F(TransferTest, ACloseRequestFromTheSystemStopsARequestOrACopyAtOnceAndEndsTheProgram) {
  const std::string picture = Game("capa.jpg");
  std::filesystem::resize_file(picture, 128u << 20);  // a copy still under way when the window next paints
  const auto entries = [&] {
    const std::filesystem::directory_iterator folder(product / "Quest");
    return std::distance(begin(folder), end(folder));
  };
  const auto entriesBefore = entries();
  const auto copyUnderWay = [&] {
    const std::string copy = Game("Quest0.jpg");
    return entries() > entriesBefore &&
           (!std::filesystem::exists(copy) || std::filesystem::file_size(copy) < std::filesystem::file_size(picture));
  };
  const struct {
    const char* name;
    const char* stalls;  // the script whose reply stalls
    std::function<bool()> underWay;
    std::function<void()> start;
    size_t requests;
    bool copies;  // the close comes during a copy
  } cases[] = {
      // Runs first: the later ones leave a finished copy behind.
      {"the copy of a picture", nullptr, copyUnderWay, [&] { Publish(); }, 0, true},
      {"the presentation data", "putddj.php", [&] { return DataRequestWaits(); }, [&] { Publish(); }, 1, false},
      {"a sign-in", "pubLog.php", [&] { return service->RequestCount() == 1; },
       [&] {
         form->Abok1->SetPageIndex(PageLogin);
         ClickOn(form->btLogin);
       },
       1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int argc = 0;
    TApplication app(argc, nullptr);
    service->ClearRequests();
    if (c.stalls) service->QueueReply(c.stalls, Reply::Stalling(kStall, "Ok"));
    bool requested = false;
    WhilePending duringTheRun([&] {
      if (requested || !c.underWay()) return;
      requested = true;
      QCoreApplication::postEvent(form->Impl().widget->windowHandle(), new QCloseEvent);
    });
    const auto start = std::chrono::steady_clock::now();
    c.start();
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(requested);
    EXPECT_TRUE(app.Terminated());
    EXPECT_LT(took, kStall / 2);  // it did not wait for a stalled reply
    EXPECT_EQ(service->RequestCount(), c.requests);
    EXPECT_TRUE(MessageBoxRecorder::Take().empty());
    EXPECT_EQ(form->Led->Brush().Color, clMaroon);
    if (c.copies) {
      EXPECT_FALSE(std::filesystem::exists(Game("Quest0.jpg")));  // the copy went no further
      EXPECT_EQ(entries(), entriesBefore);
    }
  }
}

TEST_F(TransferTest, TheRunKeepsToTheGameItStartedWith) {
  MakeGame("Outro");
  const AnsiString otherDir = product / "Outro/";
  service->QueueReply("putddj.php", Reply::Stalling(kStall, "Ok"));
  WhilePending duringTheRequest([&] {
    if (!DataRequestWaits() || GameName == "Outro") return;
    GameName = "Outro";  // whatever changed the chosen game, the run goes on with its own
    GameDir = otherDir;
    service->EndStalls();
  });
  Publish();
  EXPECT_EQ(form->Msg->Caption(), kDone);
  const auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 8u);
  for (const auto& r : requests) EXPECT_EQ(r.Param("Pfx"), "Quest") << r.Script;
  EXPECT_EQ(requests[1].Parts.at(0).FileName, Game("Quest0.jpg"));
  EXPECT_EQ(requests[7].Parts.at(0).Bytes, "ZIP-NOVO");
  EXPECT_EQ(ReadFile(Game("Quest.zip")), "ZIP-NOVO");
  EXPECT_FALSE(std::filesystem::exists(product / "Outro/Outro.pub"));
  EXPECT_FALSE(std::filesystem::exists(product / "Outro/Quest.zip"));
}

TEST_F(TransferTest, AFileThatShrinksWhileItIsSentFailsAtOnceWithTheReadError) {
  const std::string zip = Game("Quest.zip");
  WriteFile(zip, "");
  std::filesystem::resize_file(zip, 32u << 20);  // more than the connection takes in before the window paints
  form->Http.ReadTimeout = 60000;                // a stalled upload would fail here, much later and otherwise
  bool shrunk = false;
  WhilePending duringTheRequest([&] {
    if (shrunk) return;
    shrunk = true;
    std::filesystem::resize_file(zip, 1000);
  });
  AnsiString reply = "unchanged";
  const auto start = std::chrono::steady_clock::now();
  try {
    form->UploadFile("Quest.zip", reply);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Stream read error");
  }
  EXPECT_TRUE(shrunk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(form->Http.ReadTimeout) / 2);
  EXPECT_EQ(reply, "");
}
