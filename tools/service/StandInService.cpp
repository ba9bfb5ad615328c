/*
 * Runs a loopback HTTP server on cpp-httplib that records each request and answers it with a
 * scripted or rule-made reply. Record turns each GET or POST into a RecordedRequest, with query
 * and cookies parsed and httplib's address entries dropped. State::Serve then, under the one
 * mutex, appends it to the log and picks a reply through Decide: a queued reply first, then a
 * fixed one, then DefaultReply over the in-memory accounts and games. It may wait out a stall on
 * the condition variable before filling the response. The public methods take the same mutex, so a
 * test can script replies and read the log while the listener's threads serve.
 */
#include "StandInService.h"

#include <httplib.h>
#include <zlib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace standin {

namespace {

// Compares byte by byte without regard to ASCII case. The cast to unsigned char keeps bytes above
// 127 from reaching tolower as negative values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Scans in order and returns the first match, so with duplicate names the earliest value wins;
// nullptr when absent. anyCase is set for headers, and query names and cookies match exactly.
const std::string* Find(const Pairs& pairs, std::string_view name, bool anyCase) {
  for (const auto& [key, value] : pairs)
    if (anyCase ? SameName(key, name) : key == name) return &value;
  return nullptr;
}

// Returns -1 for anything but a hex digit, which makes DecodeQueryPart leave the "%" as it stands.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes as a script of the service would: "%XX" to its byte, "+" to a blank; a stray "%" stays.
std::string DecodeQueryPart(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // Example: "%2F" gives 2*16+15 = 47, a "/"; i += 2 skips both digits, so the loop's ++i
      // lands on the next character.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Splits on "&" and skips empty items, so "a=1&&b" yields two pairs. An item without "=" gets an
// empty value, and only the first "=" splits, so "a=b=c" gives the value "b=c". Order and
// duplicates are kept.
Pairs ParseQuery(std::string_view query) {
  Pairs out;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view item = query.substr(0, amp);
    // With no "&" left, query becomes empty and the loop ends after this item.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (item.empty()) continue;
    size_t eq = item.find('=');
    if (eq == std::string_view::npos)
      out.emplace_back(DecodeQueryPart(item), std::string());
    else
      out.emplace_back(DecodeQueryPart(item.substr(0, eq)), DecodeQueryPart(item.substr(eq + 1)));
  }
  return out;
}

// Strips only spaces, not tabs.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Splits on ";" and trims blanks; names and values are not decoded. Example: "a=1; b" gives
// ("a","1") and ("b","").
Pairs ParseCookies(std::string_view header) {
  Pairs out;
  while (!header.empty()) {
    size_t semi = header.find(';');
    std::string_view item = TrimBlanks(header.substr(0, semi));
    header = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
    if (item.empty()) continue;
    size_t eq = item.find('=');
    out.emplace_back(std::string(item.substr(0, eq)),
                     eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1)));
  }
  return out;
}

// httplib files the peer's and its own address among the headers; they never came on the wire.
bool IsWireHeader(const std::string& name) {
  return name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT";
}

// Runs on the handler thread before Serve takes the lock, so parsing does not hold the mutex.
RecordedRequest Record(const httplib::Request& req) {
  RecordedRequest r;
  r.Method = req.method;
  r.Target = req.target;
  // With no "?", substr(0, npos) keeps the whole target as Path.
  size_t question = r.Target.find('?');
  r.Path = r.Target.substr(0, question);
  // For "/x/y.php" Script is "y.php", and a trailing "/" gives "". Without any "/", rfind gives
  // npos, npos+1 wraps to 0, and Script is the whole Path.
  r.Script = r.Path.substr(r.Path.rfind('/') + 1);
  if (question != std::string::npos) r.Query = ParseQuery(std::string_view(r.Target).substr(question + 1));
  for (const auto& [name, value] : req.headers)
    if (IsWireHeader(name)) r.Headers.emplace_back(name, value);
  // Every header named Cookie in any case is parsed, and cookies from several such headers are
  // appended in header order.
  for (const auto& [name, value] : r.Headers)
    if (SameName(name, "Cookie")) {
      Pairs more = ParseCookies(value);
      r.Cookies.insert(r.Cookies.end(), more.begin(), more.end());
    }
  return r;
}

// The page declares windows-1252 and holds its non-ASCII bytes as escapes, so the body goes out as
// those single bytes.
constexpr const char* kDonationPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>Doa\xE7\xF5"
    "es</title></head>\n"
    "<body><h1>Ajude a plataforma</h1><p>Obrigado por apoiar o Marobel.</p></body></html>\n";

}  // namespace

// The name matches exactly; Header below ignores case instead.
std::string RecordedRequest::Param(const std::string& name) const {
  const std::string* v = Find(Query, name, false);
  return v ? *v : std::string();
}
bool RecordedRequest::HasParam(const std::string& name) const {
  return Find(Query, name, false) != nullptr;
}
std::string RecordedRequest::Header(const std::string& name) const {
  const std::string* v = Find(Headers, name, true);
  return v ? *v : std::string();
}
bool RecordedRequest::HasHeader(const std::string& name) const {
  return Find(Headers, name, true) != nullptr;
}
std::string RecordedRequest::Cookie(const std::string& name) const {
  const std::string* v = Find(Cookies, name, false);
  return v ? *v : std::string();
}

// ContentType keeps its "text/html" default, so the server may compress the body.
Reply Reply::Text(std::string body) {
  Reply r;
  r.Body = std::move(body);
  return r;
}
// The server compresses only the content types it takes for text.
constexpr const char* kNeverCompressed = "application/octet-stream";

// The octet-stream type keeps the server from compressing the body.
Reply Reply::Uncompressed(std::string body) {
  Reply r = Text(std::move(body));
  r.ContentType = kNeverCompressed;
  return r;
}
// windowBits of 15+16 makes zlib write a gzip header and trailer instead of a zlib one. A single
// Z_FINISH call suffices because out is sized by deflateBound for this input length.
Reply Reply::Gzipped(const std::string& body) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  std::string out(deflateBound(&z, body.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  z.avail_in = static_cast<uInt>(body.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  // total_out is the number of bytes produced; the resize drops the rest of the bound.
  out.resize(z.total_out);
  // The stream is freed before the result is checked, so a failed deflate does not leak it.
  deflateEnd(&z);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  // Built on Uncompressed so the server does not compress the gzip bytes a second time.
  Reply r = Uncompressed(std::move(out));
  r.Headers.emplace_back("Content-Encoding", "gzip");
  return r;
}
Reply Reply::WithStatus(int status, std::string body) {
  Reply r;
  r.Status = status;
  r.Body = std::move(body);
  return r;
}
// The reply has no body, only the status and the Location header.
Reply Reply::Redirect(std::string location, int status) {
  Reply r;
  r.Status = status;
  r.Headers.emplace_back("Location", std::move(location));
  return r;
}
Reply Reply::Stalling(std::chrono::milliseconds stall, std::string body) {
  Reply r;
  r.Stall = stall;
  r.Body = std::move(body);
  return r;
}
// Returns *this so calls chain; each call adds its own Set-Cookie header, so several cookies go
// out as several headers.
Reply& Reply::SetCookie(const std::string& cookie) {
  Headers.emplace_back("Set-Cookie", cookie);
  return *this;
}

// Every member from mutex down is shared between httplib's handler threads and the thread that
// calls the public methods.
struct StandInService::State {
  std::unique_ptr<httplib::Server> server;
  std::thread listener;
  int port = 0;

  mutable std::mutex mutex;  // guards everything below
  std::condition_variable stopping;
  // True while no server runs. Start clears it before the listener starts, and Stop sets it so
  // that waiting stalls end.
  bool stopped = true;
  // A counter rather than a flag: each stalled Serve notes its value and wakes when it changes.
  // EndStalls therefore ends only the stalls already waiting, and a later stall waits again.
  unsigned stallsEnded = 0;  // how many times EndStalls ran
  std::vector<RecordedRequest> requests;
  std::map<std::string, std::deque<Reply>> queued;
  std::map<std::string, Reply> fixed;
  std::vector<Account> accounts;
  // Pairs allow the same prefix more than once; GameOwner reports the first owner.
  Pairs games;  // prefix, owner

  void Serve(RecordedRequest record, httplib::Response& res);
  Reply Decide(const RecordedRequest& r);
  Reply DefaultReply(const RecordedRequest& r);
  Account* FindAccount(const std::string& name);
  const std::string* GameOwner(const std::string& prefix);
};

// Matches the name exactly. The pointer is into accounts, so a push_back there invalidates it.
Account* StandInService::State::FindAccount(const std::string& name) {
  for (auto& a : accounts)
    if (a.Name == name) return &a;
  return nullptr;
}

const std::string* StandInService::State::GameOwner(const std::string& prefix) {
  return Find(games, prefix, false);
}

// Called with the mutex held. A queued reply is moved out and popped, so it answers once; an
// emptied deque falls through. A fixed reply is copied and stays.
Reply StandInService::State::Decide(const RecordedRequest& r) {
  auto q = queued.find(r.Script);
  if (q != queued.end() && !q->second.empty()) {
    Reply reply = std::move(q->second.front());
    q->second.pop_front();
    return reply;
  }
  auto f = fixed.find(r.Script);
  if (f != fixed.end()) return f->second;
  return DefaultReply(r);
}

Reply StandInService::State::DefaultReply(const RecordedRequest& r) {
  if (r.Path == "/marobel/help/doacbr.htm") return Reply::Text(kDonationPage);
  // Only scripts directly under /marobel/dravn/ go on: "/marobel/dravn/x/pubLog.php" has Script
  // "pubLog.php" but fails this check and gets 404.
  if (r.Path != "/marobel/dravn/" + r.Script) return Reply::WithStatus(404, "Not Found");
  const std::string name = r.Param("Nome"), password = r.Param("Senha");
  // Example: Allowed 3 and Published 1 give "Ok\r\n3\r\n1".
  auto counts = [](const Account& a) {
    return "Ok\r\n" + std::to_string(a.Allowed) + "\r\n" + std::to_string(a.Published);
  };

  // Registration answers "01" for a missing field, "02" for an email already taken and "03" for a
  // name already taken. Otherwise it adds the account with Allowed 3 and Published 0 and answers
  // its counts.
  if (r.Script == "pubCad.php") {
    const std::string email = r.Param("Email");
    if (name.empty() || password.empty() || email.empty()) return Reply::Text("01");
    for (const auto& a : accounts)
      if (a.Email == email) return Reply::Text("02");
    if (FindAccount(name)) return Reply::Text("03");
    accounts.push_back(Account{name, password, email});
    return Reply::Text(counts(accounts.back()));
  }

  // The three publishing scripts share pubLog.php's name and password check: "01" for an unknown
  // name, "02" for a wrong password.
  bool publishing = r.Script == "putddj.php" || r.Script == "putarq.php" || r.Script == "puttxt.php";
  if (r.Script != "pubLog.php" && !publishing) return Reply::WithStatus(404, "Not Found");
  Account* account = FindAccount(name);
  if (!account) return Reply::Text("01");
  if (account->Password != password) return Reply::Text("02");
  if (!publishing) return Reply::Text(counts(*account));

  const std::string prefix = r.Param("Pfx");
  const std::string* owner = GameOwner(prefix);
  // A prefix already registered answers "Ok" to its owner and "05" to anyone else, without
  // counting it again. "04" means the account has used up Allowed; otherwise the game is recorded
  // and counted.
  if (r.Script == "putddj.php") {
    if (prefix.empty()) return Reply::Text("03");
    if (owner) return Reply::Text(*owner == name ? "Ok" : "05");
    if (account->Published >= account->Allowed) return Reply::Text("04");
    games.emplace_back(prefix, name);
    ++account->Published;
    return Reply::Text("Ok");
  }
  // putarq.php and puttxt.php only check ownership, so an empty or unregistered prefix gives "03".
  return Reply::Text(owner && *owner == name ? "Ok" : "03");
}

// The request is logged before Decide, so a test sees it even while its reply stalls.
void StandInService::State::Serve(RecordedRequest record, httplib::Response& res) {
  std::unique_lock lock(mutex);
  requests.push_back(record);
  Reply reply = Decide(record);
  // This is read under the lock. wait_for releases the lock while it waits, so other requests and
  // test calls go on. It returns when the stall elapses, Stop sets stopped, or EndStalls bumps the
  // counter.
  const unsigned stallsEndedBefore = stallsEnded;
  if (reply.Stall.count() > 0)
    stopping.wait_for(lock, reply.Stall, [&] { return stopped || stallsEnded != stallsEndedBefore; });
  // The response is filled outside the lock, so writing it never blocks other handlers.
  lock.unlock();

  res.status = reply.Status;
  for (const auto& [name, value] : reply.Headers) res.set_header(name, value);
  res.set_content(reply.Body, reply.ContentType);
}

StandInService::StandInService() : state_(std::make_unique<State>()) {}

StandInService::~StandInService() {
  Stop();
}

// Stop comes first so that starting again replaces a running server instead of leaking its thread.
void StandInService::Start(int port) {
  Stop();
  State& s = *state_;
  s.server = std::make_unique<httplib::Server>();
  // Bounds how long Stop waits for a client that keeps its connection open.
  s.server->set_keep_alive_timeout(1);
  // The handlers hold State by reference; Stop joins the listener before the server is reset, so
  // no handler outlives it.
  s.server->Get(".*", [&s](const httplib::Request& req, httplib::Response& res) { s.Serve(Record(req), res); });
  // The content-reader form streams the body into the record. Each multipart header opens a
  // RecordedPart, and the data chunks that follow are appended to the last part.
  s.server->Post(".*", [&s](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    RecordedRequest record = Record(req);
    if (req.is_multipart_form_data()) {
      read(
          [&record](const httplib::MultipartFormData& part) {
            record.Parts.push_back(RecordedPart{part.name, part.filename, part.content_type, {}});
            return true;
          },
          [&record](const char* data, size_t length) {
            record.Parts.back().Bytes.append(data, length);
            return true;
          });
    } else {
      read([&record](const char* data, size_t length) {
        record.Body.append(data, length);
        return true;
      });
    }
    s.Serve(std::move(record), res);
  });

  // bind_to_any_port returns the chosen port or -1; bind_to_port's bool is mapped to the asked
  // port or -1.
  s.port =
      port == 0 ? s.server->bind_to_any_port("127.0.0.1") : (s.server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (s.port <= 0) {
    // Dropping the server lets a later Stop see no server and return at once.
    s.server.reset();
    throw std::runtime_error("The stand-in service cannot listen on port " + std::to_string(port));
  }
  {
    std::lock_guard lock(s.mutex);
    s.stopped = false;
  }
  // The thread takes the raw pointer; the server lives until Stop resets it after the join.
  s.listener = std::thread([server = s.server.get()] { server->listen_after_bind(); });
  // A stop before the accept loop runs would be lost, and the loop would then never end.
  while (!s.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Returns at once when no server exists, so the destructor and Start may call it freely. Waiting
// stalls are woken first so their handlers finish, then the accept loop stops and the listener is
// joined.
void StandInService::Stop() {
  State& s = *state_;
  if (!s.server) return;
  {
    std::lock_guard lock(s.mutex);
    s.stopped = true;
  }
  s.stopping.notify_all();
  s.server->stop();
  s.listener.join();
  s.server.reset();
}

// 0 before the first Start; after Stop it keeps the last port.
int StandInService::Port() const {
  return state_->port;
}

std::string StandInService::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + "/marobel/dravn/";
}

std::string StandInService::DonationUrl() const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + "/marobel/help/doacbr.htm";
}

// The first call for a script creates its deque.
void StandInService::QueueReply(const std::string& script, Reply reply) {
  std::lock_guard lock(state_->mutex);
  state_->queued[script].push_back(std::move(reply));
}

void StandInService::SetReply(const std::string& script, Reply reply) {
  std::lock_guard lock(state_->mutex);
  state_->fixed[script] = std::move(reply);
}

void StandInService::ClearReplies() {
  std::lock_guard lock(state_->mutex);
  state_->queued.clear();
  state_->fixed.clear();
}

// Returns a copy taken under the lock, so the caller can read it while requests keep arriving.
std::vector<RecordedRequest> StandInService::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

RecordedRequest StandInService::LastRequest() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests.empty() ? RecordedRequest() : state_->requests.back();
}

size_t StandInService::RequestCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests.size();
}

void StandInService::ClearRequests() {
  std::lock_guard lock(state_->mutex);
  state_->requests.clear();
}

void StandInService::AddAccount(const Account& account) {
  std::lock_guard lock(state_->mutex);
  state_->accounts.push_back(account);
}

std::vector<Account> StandInService::Accounts() const {
  std::lock_guard lock(state_->mutex);
  return state_->accounts;
}

void StandInService::AddGame(const std::string& prefix, const std::string& owner) {
  std::lock_guard lock(state_->mutex);
  state_->games.emplace_back(prefix, owner);
}

void StandInService::EndStalls() {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->stallsEnded;
  }
  // Notifies after unlocking so the woken handlers can take the mutex at once.
  state_->stopping.notify_all();
}

// Leaves the server running; only its memory and the waiting stalls are affected.
void StandInService::Reset() {
  {
    std::lock_guard lock(state_->mutex);
    state_->requests.clear();
    state_->queued.clear();
    state_->fixed.clear();
    state_->accounts.clear();
    state_->games.clear();
  }
  // A stalled reply of a test that went on without it must not hold a server thread into the next.
  EndStalls();
}

Pairs StandInService::Games() const {
  std::lock_guard lock(state_->mutex);
  return state_->games;
}

}  // namespace standin
