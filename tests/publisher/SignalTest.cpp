// SIGTERM (a logout, kill), SIGHUP (the terminal closing) and SIGINT (Ctrl+C) end the program as the system's close
// request does: a request or a copy under way stops, its temporary file goes, no further request is sent, and the
// program ends with the close's exit code. Each signal goes to a child process of its own, a fresh run of this test
// program that runs the window and the stand-in service; the child says what the run left behind.
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Application.h"
#include "PublishingFixture.h"

using standin::Reply;
using namespace std::chrono_literals;

namespace {

// Far from both outcomes: what the test waits for comes within a second, and a stalled reply would take a minute.
constexpr auto kPatience = 60s;

}  // namespace

class SignalTest : public PublishingTest {
 protected:
  void SetUp() override {
    PublishingTest::SetUp();
    MakeReadyToPublish();
  }

  // Runs the publish run in this process, sends it the signal once the request or the copy is under way, and ends as
  // the program does once its loop has ended: with the close's exit code, after saying what the run left behind.
  [[noreturn]] void PublishUntilTheSignal(int signal, bool stalls) {
    int argc = 0;
    TApplication app(argc, nullptr);
    bool sent = false;
    WhilePending duringTheRun([&] {
      if (sent || !(stalls ? service->RequestCount() > 0 : Temporaries() > 0)) return;
      sent = true;
      ::kill(::getpid(), signal);
      // A copy waits here once, as on a slow disk, until the window has handled what came.
      for (auto until = std::chrono::steady_clock::now() + kPatience;
           !stalls && !app.Terminated() && std::chrono::steady_clock::now() < until;) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(10ms);
      }
    });
    bool ranOn = false;
    QTimer::singleShot(0, [&] {
      EnterUploadPage();
      ChooseZip("meujogo.zip");
      ClickOn(form->Publicar);
      // A run that the signal did not stop ends here, so that the child ends all the same.
      ranOn = !app.Terminated();
      app.Terminate();
    });
    app.Run();
    std::fprintf(stderr, "%s, %s, %zu requests, %zu temporaries, %s, %zu messages\n", sent ? "signalled" : "no signal",
                 ranOn ? "ran on" : "ended", service->RequestCount(), Temporaries(),
                 std::filesystem::exists(Game("Quest0.jpg")) ? "copied" : "not copied",
                 MessageBoxRecorder::Take().size());
    std::fflush(stderr);
    ::_exit(0);  // what the program returns once its loop has ended
  }

  // Temporary files beside the files that a run writes.
  size_t Temporaries() const {
    size_t found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(product / "Quest")) {
      const std::string name = entry.path().filename();
      for (const char* written : {"Quest0.jpg", "Quest1.png", "Quest2.gif", "Quest3.jpg", "Quest4.jpg", "Quest.pub"})
        found += name.size() == std::string(written).size() + 7 && name.starts_with(std::string(written) + ".");
    }
    return found;
  }
};

TEST_F(SignalTest, ATerminationSignalStopsARequestOrACopyAndEndsTheProgramAsTheCloseRequestDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* name;
    int signal;
  } endSignals[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
  const struct {
    const char* name;
    bool stalls;  // the presentation data's reply stalls; else the signal comes during the main picture's copy
    const char* leftBehind;
  } situations[] = {
      {"a stalled request", true, "signalled, ended, 1 requests, 0 temporaries, copied, 0 messages"},
      {"the copy of a large picture", false, "signalled, ended, 0 requests, 0 temporaries, not copied, 0 messages"},
  };
  for (const auto& situation : situations) {
    if (situation.stalls)
      service->QueueReply("putddj.php", Reply::Stalling(kPatience, "Ok"));
    else
      std::filesystem::resize_file(Game("capa.jpg"), 128u << 20);  // a copy of many pieces
    for (const auto& s : endSignals) {
      SCOPED_TRACE(std::string(s.name) + " during " + situation.name);
      EXPECT_EXIT(PublishUntilTheSignal(s.signal, situation.stalls), testing::ExitedWithCode(0), situation.leftBehind);
    }
  }
}
