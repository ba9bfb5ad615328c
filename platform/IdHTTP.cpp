#include "IdHTTP.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Busy.h"

namespace {

// How long the client waits on its sockets before the window paints again.
constexpr int kPollMilliseconds = 40;

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using HeaderListPtr = std::unique_ptr<curl_slist, HeaderListDeleter>;
using MimePtr = std::unique_ptr<curl_mime, MimeDeleter>;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the client reads of the final reply's head: an interim "100 Continue" comes before it.
struct ReplyHead {
  std::string statusLine;
  bool namesLocation = false;  // a Location header with a value: a redirect whatever the status
};

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

void ReadHeaderLine(ReplyHead& head, std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    head.statusLine.assign(line);
    head.namesLocation = false;
  } else if (StartsWithIgnoreCase(line, "location:")) {
    head.namesLocation = line.find_first_not_of(" \t", 9) != std::string_view::npos;
  }
}

// The header lines for the values the request holds. Accept-Encoding goes through libcurl's own option, which also
// decodes the reply. "Expect:" keeps libcurl from waiting on a "100 Continue" before a larger body.
HeaderListPtr BuildHeaderList(const TIdHTTPRequest& request) {
  HeaderListPtr list;
  auto add = [&list](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw EIdException("Out of memory building the request headers");
    (void)list.release();
    list.reset(grown);
  };
  // An empty Accept must still replace libcurl's own "*/*".
  add("Accept:" + (request.Accept.empty() ? AnsiString() : " " + request.Accept));
  const std::pair<const char*, const AnsiString*> optional[] = {
      {"Accept-Charset", &request.AcceptCharSet}, {"Accept-Language", &request.AcceptLanguage},
      {"Cache-Control", &request.CacheControl},   {"Connection", &request.Connection},
      {"User-Agent", &request.UserAgent},
  };
  for (const auto& [name, value] : optional)
    if (!value->empty()) add(std::string(name) + ": " + *value);
  add("Expect:");
  return list;
}

}  // namespace

struct TIdHTTP::Handle {
  // The transfer runs through a multi handle so that the window paints while it waits; it keeps the connection.
  std::unique_ptr<CURLM, MultiDeleter> multi;
  std::unique_ptr<CURL, EasyDeleter> easy;
  HeaderListPtr headers;  // libcurl reads it during the transfer, so it lives until the next one replaces it
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string body;
  bool bodyTooLong = false;  // the transfer stopped where the body passed MaxReplyBytes
  ReplyHead head;
  // libcurl is C: an exception must not unwind through it, or the handles are left inside a callback and refuse
  // every later request. A callback keeps what it raised here and returns libcurl's error value instead; Perform
  // raises it once libcurl has returned.
  std::exception_ptr callbackFailure;

  template <class Step>
  size_t Guarded(size_t failure, Step step) noexcept {
    try {
      return step();
    } catch (...) {
      callbackFailure = std::current_exception();
      return failure;
    }
  }
  static size_t StoreBody(char* data, size_t size, size_t count, void* handle) noexcept;
  static size_t StoreHeader(char* data, size_t size, size_t count, void* handle) noexcept;

  AnsiString Perform(const TIdHTTPRequest& request, int connectTimeout, int readTimeout);
  CURLcode Transfer();

  // Where libcurl is in one file part while it sends it.
  struct FilePartCursor {
    const TIdMultiPartFormDataStream::OpenFile* file = nullptr;
    int64_t size = -1;  // what the request announced; -1 when unknown
    int64_t offset = 0;
    bool readFailed = false;
  };
  static size_t ReadFilePart(char* buffer, size_t size, size_t count, void* cursor) noexcept;
  static int SeekFilePart(void* cursor, curl_off_t offset, int origin) noexcept;
};

size_t TIdHTTP::Handle::StoreBody(char* data, size_t size, size_t count, void* handle) noexcept {
  auto* h = static_cast<Handle*>(handle);
  return h->Guarded(CURL_WRITEFUNC_ERROR, [&] {
    const size_t n = size * count;
    if (n > TIdHTTP::MaxReplyBytes - h->body.size()) {
      h->bodyTooLong = true;
      return static_cast<size_t>(CURL_WRITEFUNC_ERROR);
    }
    h->body.append(data, n);
    return n;
  });
}

size_t TIdHTTP::Handle::StoreHeader(char* data, size_t size, size_t count, void* handle) noexcept {
  auto* h = static_cast<Handle*>(handle);
  return h->Guarded(0, [&] {
    ReadHeaderLine(h->head, std::string_view(data, size * count));
    return size * count;
  });
}

size_t TIdHTTP::Handle::ReadFilePart(char* buffer, size_t size, size_t count, void* cursor) noexcept {
  auto* c = static_cast<FilePartCursor*>(cursor);
  size_t wanted = size * count;
  if (c->size >= 0) {
    if (c->offset >= c->size) return 0;
    wanted = static_cast<size_t>(std::min<int64_t>(wanted, c->size - c->offset));
  }
  const int64_t n = c->file->ReadAt(c->offset, buffer, wanted);
  // A file that ends before the announced length would leave the server waiting for the rest.
  if (n < 0 || (n == 0 && c->size >= 0)) {
    c->readFailed = true;
    return CURL_READFUNC_ABORT;
  }
  c->offset += n;
  return static_cast<size_t>(n);
}

int TIdHTTP::Handle::SeekFilePart(void* cursor, curl_off_t offset, int origin) noexcept {
  if (origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
  static_cast<FilePartCursor*>(cursor)->offset = offset;
  return CURL_SEEKFUNC_OK;
}

AnsiString TIdHTTP::Handle::Perform(const TIdHTTPRequest& request, int connectTimeout, int readTimeout) {
  CURL* h = easy.get();
  HeaderListPtr list = BuildHeaderList(request);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
  headers = std::move(list);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING,
                   request.AcceptEncoding.empty() ? nullptr : request.AcceptEncoding.c_str());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout > 0 ? connectTimeout : 0));
  // Under one byte a second for the whole period counts as stalled.
  long stallSeconds = readTimeout > 0 ? (readTimeout + 999) / 1000 : 0;
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, stallSeconds ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);

  body.clear();
  bodyTooLong = false;
  head = ReplyHead();
  errorBuffer[0] = '\0';
  callbackFailure = nullptr;
  CURLcode result = Transfer();
  if (callbackFailure) std::rethrow_exception(std::exchange(callbackFailure, nullptr));
  // A reply cut off for its length still has its whole head, so an error status is reported as such.
  if (result != CURLE_OK && !bodyTooLong) {
    AnsiString message = errorBuffer[0] ? AnsiString(errorBuffer) : AnsiString(curl_easy_strerror(result));
    switch (result) {
      case CURLE_URL_MALFORMAT:
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_READ_ERROR:
      case CURLE_ABORTED_BY_CALLBACK:
      case CURLE_OUT_OF_MEMORY:
        throw EIdException(message);
      default:
        throw EIdSocketError(message);
    }
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299 || head.namesLocation) {
    int code = static_cast<int>(status);
    throw EIdHTTPProtocolException(code, head.statusLine.empty() ? "HTTP/1.1 " + IntToStr(code) : head.statusLine);
  }
  if (bodyTooLong) throw EIdSocketError("Reply longer than " + IntToStr(static_cast<int>(MaxReplyBytes)) + " bytes");
  return std::move(body);
}

CURLcode TIdHTTP::Handle::Transfer() {
  const TBusyWindow busy;
  CURLM* m = multi.get();
  CURL* h = easy.get();
  if (curl_multi_add_handle(m, h) != CURLM_OK) throw EIdException("Cannot start the request");
  struct Attached {
    CURLM* m;
    CURL* h;
    ~Attached() { curl_multi_remove_handle(m, h); }
  } attached{m, h};
  for (int running = 1;;) {
    if (curl_multi_perform(m, &running) != CURLM_OK) throw EIdException("Cannot go on with the request");
    if (!running) break;
    KeepPainting();
    curl_multi_poll(m, nullptr, 0, kPollMilliseconds, nullptr);
  }
  CURLcode result = CURLE_OK;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(m, &queued))
    if (message->msg == CURLMSG_DONE && message->easy_handle == h) result = message->data.result;
  return result;
}

TIdHTTP::TIdHTTP() : handle_(std::make_unique<Handle>()) {
  InitCurlOnce();
  handle_->multi.reset(curl_multi_init());
  handle_->easy.reset(curl_easy_init());
  CURL* h = handle_->easy.get();
  if (!h || !handle_->multi) throw EIdException("Cannot start the HTTP client");
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, handle_->errorBuffer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Handle::StoreBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, handle_.get());
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, Handle::StoreHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, handle_.get());
  curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");  // the cookie engine on, with nothing to load
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_PROXY, "");  // ignore proxy settings of the environment
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
}

TIdHTTP::~TIdHTTP() = default;

AnsiString TIdHTTP::Get(const AnsiString& url) {
  CURL* h = handle_->easy.get();
  // A handle that last posted stays in POST mode until told otherwise.
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  return handle_->Perform(request_, ConnectTimeout, ReadTimeout);
}

AnsiString TIdHTTP::Post(const AnsiString& url, TIdMultiPartFormDataStream& body) {
  CURL* h = handle_->easy.get();
  std::vector<Handle::FilePartCursor> cursors(body.parts_.size());
  // Freed before the cursors it points to; freeing it also unbinds it from the handle.
  MimePtr mime(curl_mime_init(h));
  if (!mime) throw EIdException("Out of memory building the request body");
  for (size_t i = 0; i < body.parts_.size(); ++i) {
    const auto& part = body.parts_[i];
    curl_mimepart* p = curl_mime_addpart(mime.get());
    if (!p) throw EIdException("Out of memory building the request body");
    curl_mime_name(p, part.FieldName.c_str());
    if (part.File) {
      cursors[i].file = part.File.get();
      cursors[i].size = part.File->Size();
      curl_mime_data_cb(p, cursors[i].size, Handle::ReadFilePart, Handle::SeekFilePart, nullptr, &cursors[i]);
      curl_mime_filename(p, part.FileName.c_str());
      curl_mime_type(p, part.ContentType.empty() ? nullptr : part.ContentType.c_str());
    } else {
      curl_mime_data(p, part.Value.data(), part.Value.size());
    }
  }
  curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  try {
    return handle_->Perform(request_, ConnectTimeout, ReadTimeout);
  } catch (const EIdException&) {
    for (const auto& cursor : cursors)
      if (cursor.readFailed) RaiseReadError();
    throw;
  }
}

AnsiString UrlEncodeValue(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  AnsiString out;
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}
