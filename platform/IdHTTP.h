#pragma once
// The HTTP client component: blocking GET and POST over one connection handle kept for the client's life, with a
// cookie store for the run and request header values that persist between requests.
#include <memory>
#include <string_view>

#include "IdMultiPartFormDataStream.h"
#include "SysUtils.h"

// Every failure of the client.
class EIdException : public Exception {
  using Exception::Exception;
};
// The request never got a whole reply: no connection, a refused or broken one, a time-out, or a reply body longer
// than TIdHTTP::MaxReplyBytes.
class EIdSocketError : public EIdException {
  using EIdException::EIdException;
};
// The server answered with a status outside 200 to 299, or with a reply that names a new location (a Location
// header, whatever the status); redirects are never followed, so they land here.
class EIdHTTPProtocolException : public EIdException {
 public:
  EIdHTTPProtocolException(int errorCode, AnsiString message)
      : EIdException(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};

// The header values that go out with every request. An empty value sends no header.
class TIdHTTPRequest {
 public:
  static constexpr const char* DefaultAccept = "text/html, */*";
  static constexpr const char* DefaultUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

  AnsiString Accept = DefaultAccept;
  AnsiString AcceptCharSet;
  // A non-empty value also makes the client decode a reply compressed in one of the encodings it names.
  AnsiString AcceptEncoding;
  AnsiString AcceptLanguage;
  AnsiString CacheControl;
  AnsiString Connection;
  // Goes out with no request: a post sends its body's own multipart type, and a GET has no body to type.
  AnsiString ContentType;
  AnsiString UserAgent = DefaultUserAgent;

  // Back to the client's defaults.
  void Clear() { *this = TIdHTTPRequest(); }
};

class TIdHTTP {
 public:
  TIdHTTP();
  ~TIdHTTP();
  TIdHTTP(const TIdHTTP&) = delete;
  TIdHTTP& operator=(const TIdHTTP&) = delete;

  TIdHTTPRequest& Request() { return request_; }

  // The longest reply body taken, counted after decoding. The service answers with a few bytes; a longer reply is
  // cut off as soon as it passes this, so that it can neither fill the memory nor reach the window.
  static constexpr size_t MaxReplyBytes = 64 * 1024;

  // Milliseconds to wait for the connection to open, and without a single byte moving either way before the request
  // fails; the second counts in whole seconds, rounded up.
  int ConnectTimeout = 15000;
  int ReadTimeout = 60000;

  // Both return the reply body's bytes unchanged. They raise EIdHTTPProtocolException for a status outside 200 to
  // 299 or a reply with a Location header, and EIdSocketError when no whole reply arrives or its body is longer than
  // MaxReplyBytes. The window keeps painting and takes no input while they wait (TBusyWindow); they raise EAbort at
  // once when the close control ends the program meanwhile, and a post raises EReadError as soon as a file part cannot
  // be read to its announced length. What a libcurl callback raises is raised here, after libcurl has returned.
  AnsiString Get(const AnsiString& url);
  AnsiString Post(const AnsiString& url, TIdMultiPartFormDataStream& body);

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  TIdHTTPRequest request_;
};

// Percent-encodes a query value byte for byte: A-Z, a-z, 0-9, "-", "_", "." and "~" stay, every other byte becomes
// "%" and two upper-case hexadecimal digits, so the service decodes exactly the bytes given.
AnsiString UrlEncodeValue(std::string_view bytes);
