// The stand-in service's default answers, which the window's tests rely on when they script nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ServiceFixture.h"

namespace {

// Sends requests through the fixture's client, which is new for every test, to the suite's shared
// service, which SetUp empties before each test.
class StandInRules : public ServiceFixture {
 protected:
  // Returns the reply body. A false post sends a GET; otherwise it sends a POST whose multipart
  // body holds the single field Txt.
  AnsiString Send(bool post, const std::string& scriptAndQuery) {
    if (!post) return http.Get(Url(scriptAndQuery));
    TIdMultiPartFormDataStream body;
    body.AddFormField("Txt", "texto");
    return http.Post(Url(scriptAndQuery), body);
  }
};

// The steps share one test because the service keeps accounts and games between requests until the
// next Reset. Reordering them changes the codes. For example, the sign-in after putddj answers
// Ok\r\n3\r\n1, its last line counting the one game just registered. Bia's fourth game gets 04
// only because B1 to B3 came first.
TEST_F(StandInRules, AccountsAndGamesFollowTheServiceCodes) {
  // Each step sees the accounts and games that the steps before it left.
  const struct {
    const char* name;
    bool post;
    const char* scriptAndQuery;
    const char* reply;
  } steps[] = {
      {"sign-in of an unknown name", false, "pubLog.php?Nome=Ana_Lima&Senha=s1", "01"},
      {"registration", false, "pubCad.php?Nome=Ana_Lima&Senha=s1&Email=ana%40x.br", "Ok\r\n3\r\n0"},
      {"registration, e-mail taken", false, "pubCad.php?Nome=Outra&Senha=s2&Email=ana%40x.br", "02"},
      {"registration, name taken", false, "pubCad.php?Nome=Ana_Lima&Senha=s2&Email=b%40x.br", "03"},
      {"registration without e-mail", false, "pubCad.php?Nome=Bia&Senha=s2&Email=", "01"},
      {"sign-in, wrong password", false, "pubLog.php?Nome=Ana_Lima&Senha=S1", "02"},
      {"sign-in, password decoded", false, "pubLog.php?Nome=Ana_Lima&Senha=%73%31", "Ok\r\n3\r\n0"},
      {"file before its game", true, "putarq.php?Pfx=Jogo&Arq=Jogo0.png&Nome=Ana_Lima&Senha=s1", "03"},
      {"data, wrong password", true, "putddj.php?Pfx=Jogo&Nome=Ana_Lima&Senha=x", "02"},
      {"data, unknown name", true, "putddj.php?Pfx=Jogo&Nome=Ze&Senha=s1", "01"},
      {"data registers the game", true, "putddj.php?Pfx=Jogo&Nome=Ana_Lima&Senha=s1", "Ok"},
      {"data again", true, "putddj.php?Pfx=Jogo&Nome=Ana_Lima&Senha=s1", "Ok"},
      {"counts after it", false, "pubLog.php?Nome=Ana_Lima&Senha=s1", "Ok\r\n3\r\n1"},
      {"file of the game", true, "putarq.php?Pfx=Jogo&Arq=Jogo0.png&Nome=Ana_Lima&Senha=s1", "Ok"},
      {"text of the game", true, "puttxt.php?Pfx=Jogo&Arq=Jogo.rel&Nome=Ana_Lima&Senha=s1", "Ok"},
      {"text, wrong password", true, "puttxt.php?Pfx=Jogo&Arq=Jogo.rel&Nome=Ana_Lima&Senha=x", "02"},
      {"second account", false, "pubCad.php?Nome=Bia&Senha=s2&Email=bia%40x.br", "Ok\r\n3\r\n0"},
      {"data for another's game", true, "putddj.php?Pfx=Jogo&Nome=Bia&Senha=s2", "05"},
      {"file of another's game", true, "putarq.php?Pfx=Jogo&Arq=Jogo.zip&Nome=Bia&Senha=s2", "03"},
      {"games 1 to 3", true, "putddj.php?Pfx=B1&Nome=Bia&Senha=s2", "Ok"},
      {"", true, "putddj.php?Pfx=B2&Nome=Bia&Senha=s2", "Ok"},
      {"", true, "putddj.php?Pfx=B3&Nome=Bia&Senha=s2", "Ok"},
      {"a game beyond the limit", true, "putddj.php?Pfx=B4&Nome=Bia&Senha=s2", "04"},
  };
  // EXPECT_EQ does not stop the loop, so every step runs even after a mismatch, and the scoped
  // trace says which step it was.
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.name) + ": " + s.scriptAndQuery);
    EXPECT_EQ(Send(s.post, s.scriptAndQuery), s.reply);
  }
}

// Queued replies are used once each, in queue order, before the set reply, which lasts until
// ClearReplies. Scripting applies per script name, so pubCad.php still gets its rule answer.
TEST_F(StandInRules, ScriptedRepliesComeBeforeTheRules) {
  Service().SetReply("pubLog.php", standin::Reply::Text("fixo"));
  Service().QueueReply("pubLog.php", standin::Reply::Text("primeiro"));
  Service().QueueReply("pubLog.php", standin::Reply::Text("segundo"));
  EXPECT_EQ(http.Get(Url("pubLog.php")), "primeiro");
  EXPECT_EQ(http.Get(Url("pubLog.php")), "segundo");
  EXPECT_EQ(http.Get(Url("pubLog.php")), "fixo");
  EXPECT_EQ(http.Get(Url("pubCad.php")), "01");
  Service().ClearReplies();
  // Once the scripts are cleared, pubLog.php without a Nome is an unknown name and gets the rule
  // code 01.
  EXPECT_EQ(http.Get(Url("pubLog.php")), "01");
}

// Tests stall a reply for a minute and end the stall once what they watch has happened, so that no outcome rests on
// how fast a loaded machine runs.
TEST_F(StandInRules, AStalledReplyAnswersWhenItsStallIsEnded) {
  http.ReadTimeout = 30000;  // half the stall: a stall that was not ended fails the request
  const struct {
    const char* name;
    std::function<void()> end;
  } ends[] = {
      {"EndStalls", [] { Service().EndStalls(); }},
      {"Reset", [] { Service().Reset(); }},
  };
  // Both ways of ending a stall go through the same steps. ClearRequests makes RequestCount start
  // at zero, so the ender waits for this round's request and not an earlier one.
  for (const auto& e : ends) {
    SCOPED_TRACE(e.name);
    Service().ClearRequests();
    Service().QueueReply("pubLog.php", standin::Reply::Stalling(std::chrono::minutes(1), "Ok"));
    std::atomic<bool> answered = false;
    // The ender spins until the service has seen the request, then ends the stall. Checking
    // answered also lets it leave if the request failed before it reached the service.
    std::thread ender([&] {
      while (!answered && Service().RequestCount() == 0) std::this_thread::yield();
      if (!answered) e.end();
    });
    AnsiString reply;
    try {
      // A timeout or socket failure is thrown. Its message is kept as the reply, so the failure
      // shows in EXPECT_EQ instead of leaving the loop.
      reply = http.Get(Url("pubLog.php"));
    } catch (const EIdException& error) {
      reply = error.Message;
    }
    // This is set before join so that an ender still spinning exits; otherwise join could wait
    // forever.
    answered = true;
    ender.join();
    EXPECT_EQ(reply, "Ok");
  }

  // A reply that stalls after the end waits again.
  http.ReadTimeout = 500;
  // Nothing ends this stall, so the one-minute stall outlasts the 500 ms read timeout. This shows
  // that ending earlier stalls does not make later ones answer at once.
  Service().QueueReply("pubLog.php", standin::Reply::Stalling(std::chrono::minutes(1), "Ok"));
  EXPECT_THROW(http.Get(Url("pubLog.php")), EIdSocketError);
}

TEST_F(StandInRules, DonationPageIsServedAndOtherPathsAreNotFound) {
  // The donation address comes from the service itself, not from Url. Any other script name gets
  // an HTTP error status, which the client throws as a protocol exception.
  EXPECT_NE(http.Get(Service().DonationUrl()).find("<html>"), std::string::npos);
  EXPECT_THROW(http.Get(Url("outro.php")), EIdHTTPProtocolException);
}

}  // namespace
