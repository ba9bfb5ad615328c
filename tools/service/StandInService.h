#pragma once
// A stand-in of the publishing web service on loopback: a real HTTP server that serves the five scripts under
// /marobel/dravn/ and the donation page, records every request it receives, and answers what a test scripts or, by
// default, by simple rules over accounts and games kept in memory.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// Byte strings throughout: query values, file names and bodies are kept exactly as they arrived.
using Pairs = std::vector<std::pair<std::string, std::string>>;

struct RecordedPart {
  std::string Name;
  std::string FileName;  // empty for a text field
  std::string ContentType;
  std::string Bytes;
};

struct RecordedRequest {
  std::string Method;
  std::string Target;  // the request target as it came on the request line, e.g. "/marobel/dravn/pubLog.php?Nome=a"
  std::string Path;    // the target up to "?", undecoded
  std::string Script;  // the last segment of Path, e.g. "pubLog.php"
  Pairs Query;         // in order; names and values percent-decoded, "+" read as a blank
  Pairs Headers;       // names as sent, sorted by name
  Pairs Cookies;       // from the Cookie header, in order
  std::vector<RecordedPart> Parts;  // a multipart body's parts, in order
  std::string Body;                 // any other body

  // The first value of a query parameter, header (name without regard to case) or cookie; "" when absent.
  std::string Param(const std::string& name) const;
  bool HasParam(const std::string& name) const;
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
  std::string Cookie(const std::string& name) const;
};

struct Reply {
  int Status = 200;
  std::string Body;
  std::string ContentType = "text/html";
  Pairs Headers;  // added to the answer as they stand, e.g. {"Set-Cookie", "sid=1; Path=/"}
  // Waits this long before answering (ended early by Stop, EndStalls and Reset).
  std::chrono::milliseconds Stall{0};

  // A text reply; the server compresses it for a client that accepts gzip.
  static Reply Text(std::string body);
  // Sent as given, never compressed by the server.
  static Reply Uncompressed(std::string body);
  // The body compressed with gzip and sent with "Content-Encoding: gzip", whether or not the client accepts it.
  static Reply Gzipped(const std::string& body);
  static Reply WithStatus(int status, std::string body = {});
  static Reply Redirect(std::string location, int status = 302);
  static Reply Stalling(std::chrono::milliseconds stall, std::string body = {});
  Reply& SetCookie(const std::string& cookie);  // the Set-Cookie value, e.g. "sid=abc; Path=/"
};

struct Account {
  std::string Name;
  std::string Password;
  std::string Email;
  int Allowed = 3;    // games it may publish
  int Published = 0;  // games it has published
};

class StandInService {
 public:
  StandInService();
  ~StandInService();  // stops
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;

  // Listens on 127.0.0.1; port 0 takes any free port. Returns once requests are being served; throws
  // std::runtime_error when the port cannot be had.
  void Start(int port = 0);
  void Stop();
  int Port() const;
  std::string BaseUrl() const;      // "http://127.0.0.1:<port>/marobel/dravn/"
  std::string DonationUrl() const;  // "http://127.0.0.1:<port>/marobel/help/doacbr.htm"

  // Scripted answers, keyed by script name ("pubLog.php", "doacbr.htm"). A queued reply answers the next request to
  // that script once; a fixed reply answers every request to it until cleared. Queued replies come first, then a
  // fixed one, then the default rules.
  void QueueReply(const std::string& script, Reply reply);
  void SetReply(const std::string& script, Reply reply);
  void ClearReplies();

  // Every request received, in order of arrival; a request is recorded before it is answered.
  std::vector<RecordedRequest> Requests() const;
  RecordedRequest LastRequest() const;  // an empty record when there is none
  size_t RequestCount() const;
  void ClearRequests();

  // The default rules' memory: accounts by name, and the games (prefix and owner) that putddj.php registered.
  void AddAccount(const Account& account);
  std::vector<Account> Accounts() const;
  void AddGame(const std::string& prefix, const std::string& owner);
  Pairs Games() const;

  // Ends the stalls of the replies now waiting, which then answer; a reply that stalls later waits again.
  void EndStalls();

  // Forgets the requests, the scripted replies, the accounts and the games, and ends the stalls now waiting.
  void Reset();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace standin
