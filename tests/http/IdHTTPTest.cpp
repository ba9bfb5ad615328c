// TIdHTTP against the stand-in service over real loopback HTTP: what the service receives and what the caller gets.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "AnsiText.h"
#include "IdHTTP.h"
#include "ServiceFixture.h"
#include "ServiceRequest.h"
#include "SysUtils.h"
#include "TempDir.h"

using standin::Reply;

namespace {

// The 256 byte values from 0 to 255 in order, including NUL and the high half. A value lost or
// altered anywhere shows up as a mismatch.
std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// Adds a temporary folder for the files that the post tests upload.
class HttpClient : public ServiceFixture {
 protected:
  // The folder as system text, ending in the separator.
  AnsiString Folder() const { return Utf8ToAnsi(folder.Path()) + PathDelim; }

  TempDir folder;
};

TEST_F(HttpClient, GetReturnsTheReplyBodyByteForByte) {
  // Mixed line endings, every byte value and an embedded NUL. The explicit length of 5 is needed
  // because a plain literal would stop at the NUL.
  const std::string body = "Ok\r\n3\n1\r" + AllByteValues() + std::string("\0tail", 5);
  Service().QueueReply("pubLog.php", Reply::Text(body));
  EXPECT_EQ(http.Get(Url("pubLog.php")), body);
}

TEST_F(HttpClient, GetSendsTheAddressAsGivenAndEncodedValuesArriveAsTyped) {
  const std::string name = "Jos\xE9 & Maria #1";  // Windows-1252 letters and address-breaking characters
  const std::string password = AllByteValues();
  // The encoded values put no raw '&', '#', space or high byte into the address.
  const std::string query = "pubLog.php?Nome=" + UrlEncodeValue(name) + "&Senha=" + UrlEncodeValue(password);
  http.Get(Url(query));

  standin::RecordedRequest r = Service().LastRequest();
  EXPECT_EQ(r.Method, "GET");
  // The target must arrive exactly as written, with nothing re-encoded or normalised by the
  // client.
  EXPECT_EQ(r.Target, Target(query));
  // Exactly two parameters: an '&' left unencoded in either value would split it into more.
  ASSERT_EQ(r.Query.size(), 2u);
  EXPECT_EQ(r.Param("Nome"), name);
  EXPECT_EQ(r.Param("Senha"), password);
}

TEST_F(HttpClient, AddressThatCannotGoOnTheWireRaisesAndSendsNothing) {
  // The space is not encoded, so the client must refuse before connecting. No request reaching the
  // service proves this.
  EXPECT_THROW(http.Get(Url("pubLog.php?Nome=a b")), EIdException);
  EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(HttpClient, PostCarriesEveryPartAsAddedInOrder) {
  // The part's file name must be this full path in its 8-bit form, not just the last component.
  const AnsiString picture = Folder() + "Capa\xE7\xE3o 0.png";  // the part's file name is this path, in 8 bits
  const AnsiString empty = Folder() + "vazio.zip";
  const std::string pictureBytes = AllByteValues() + AllByteValues();
  WriteFileBytes(picture, pictureBytes);
  WriteFileBytes(empty, "");
  const std::string text = "Linha um\r\nLinha \xE7\xE3o\r\n";

  TIdMultiPartFormDataStream body;
  body.AddFormField("Txt", text);
  body.AddFile("Img", picture, "image/jpg");
  body.AddFile("Zip", empty, "image/jpg");
  body.AddFormField("Nada", "");
  EXPECT_EQ(http.Post(Url("putarq.php?Pfx=Jogo"), body), "01");

  standin::RecordedRequest r = Service().LastRequest();
  EXPECT_EQ(r.Method, "POST");
  EXPECT_EQ(r.Target, Target("putarq.php?Pfx=Jogo"));
  EXPECT_TRUE(r.Header("Content-Type").starts_with("multipart/form-data; boundary=")) << r.Header("Content-Type");
  // Form fields carry no file name or content type. The empty file and the empty field must still
  // arrive as parts.
  const standin::RecordedPart expected[] = {
      {"Txt", "", "", text},
      {"Img", picture, "image/jpg", pictureBytes},
      {"Zip", empty, "image/jpg", ""},
      {"Nada", "", "", ""},
  };
  ASSERT_EQ(r.Parts.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(r.Parts[i].Name, expected[i].Name);
    EXPECT_EQ(r.Parts[i].FileName, expected[i].FileName);
    EXPECT_EQ(r.Parts[i].ContentType, expected[i].ContentType);
    EXPECT_EQ(r.Parts[i].Bytes, expected[i].Bytes);
  }
}

TEST_F(HttpClient, PostSendsALargeFileWhole) {
  // A fixed seed gives the same bytes on every run. The 17 extra bytes keep the size off any round
  // buffer multiple.
  std::mt19937 random(7);
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  const AnsiString path = Folder() + "Jogo.zip";
  WriteFileBytes(path, bytes);

  TIdMultiPartFormDataStream body;
  body.AddFile("Img", path, "image/jpg");
  http.Post(Url("putarq.php"), body);

  standin::RecordedRequest r = Service().LastRequest();
  ASSERT_EQ(r.Parts.size(), 1u);
  // EXPECT_TRUE on == keeps a 3 MiB mismatch out of the failure message, which reports only the
  // sizes.
  EXPECT_TRUE(r.Parts[0].Bytes == bytes) << "received " << r.Parts[0].Bytes.size() << " of " << bytes.size();
  // A server that ignores "Expect: 100-continue" would hold such a post up.
  EXPECT_FALSE(r.HasHeader("Expect")) << r.Header("Expect");
}

TEST_F(HttpClient, FileIsOpenedWhenItsPartIsAdded) {
  const AnsiString path = Folder() + "Jogo0.jpg";
  WriteFileBytes(path, "JPEG bytes");
  TIdMultiPartFormDataStream body;
  body.AddFile("Img", path, "image/jpg");
  // Deleting the path after AddFile shows the file was opened when the part was added. On POSIX
  // the open descriptor still reads the removed file.
  std::filesystem::remove(AnsiToUtf8(path));  // the open file keeps its bytes

  http.Post(Url("putarq.php"), body);
  ASSERT_EQ(Service().LastRequest().Parts.size(), 1u);
  EXPECT_EQ(Service().LastRequest().Parts[0].Bytes, "JPEG bytes");
}

// A missing path and a folder both raise EFOpenError at AddFile, with a message that names the
// path.
TEST_F(HttpClient, FileThatCannotBeOpenedRaisesWhenAdded) {
  const struct {
    const char* name;
    AnsiString path;
  } cases[] = {
      {"missing file", Folder() + "n\xE3o existe.png"},
      {"folder", Folder()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TIdMultiPartFormDataStream body;
    try {
      body.AddFile("Img", c.path, "image/jpg");
      ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message, "Cannot open file " + c.path);
    }
  }
}

// Nothing from the post carries over: no parts, no body and no Content-Type on the following GET.
TEST_F(HttpClient, GetAfterPostIsAPlainGet) {
  TIdMultiPartFormDataStream body;
  body.AddFormField("Txt", "texto");
  http.Post(Url("putddj.php"), body);
  http.Get(Url("pubLog.php"));

  standin::RecordedRequest r = Service().LastRequest();
  EXPECT_EQ(r.Method, "GET");
  EXPECT_TRUE(r.Parts.empty());
  EXPECT_EQ(r.Body, "");
  EXPECT_FALSE(r.HasHeader("Content-Type"));
}

TEST_F(HttpClient, CookiesThatARepliesSetGoBackWithLaterRequests) {
  Service().QueueReply("pubLog.php",
                       Reply::Text("Ok\r\n3\r\n0").SetCookie("sessao=abc123; Path=/").SetCookie("lembrar=sim"));
  http.Get(Url("pubLog.php"));
  // The request that receives the cookies carries none itself.
  EXPECT_FALSE(Service().LastRequest().HasHeader("Cookie"));

  http.Get(Url("pubCad.php"));
  TIdMultiPartFormDataStream body;
  body.AddFormField("Txt", "");
  http.Post(Url("putddj.php"), body);

  for (const auto& r : Service().Requests()) {
    if (r.Script == "pubLog.php") continue;
    SCOPED_TRACE(r.Script);
    EXPECT_EQ(r.Cookie("sessao"), "abc123");
    EXPECT_EQ(r.Cookie("lembrar"), "sim");  // no path given: the folder of the script that set it
  }
}

// The header values a request is expected to carry; nullptr for a header that must be absent.
struct HeaderExpectation {
  const char* name;
  const char* value;
};

// Checks each expectation on its own, so one call reports every wrong or unexpected header.
void ExpectHeaders(const standin::RecordedRequest& r, std::initializer_list<HeaderExpectation> expected) {
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    if (e.value)
      EXPECT_EQ(r.Header(e.name), e.value);
    else
      EXPECT_FALSE(r.HasHeader(e.name)) << r.Header(e.name);
  }
}

// The headers a fresh client sends: the listed Accept and User-Agent values, and none of the
// headers marked nullptr.
const std::initializer_list<HeaderExpectation> kDefaultHeaders = {
    {"Accept", "text/html, */*"}, {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
    {"Accept-Charset", nullptr},  {"Accept-Encoding", nullptr},
    {"Accept-Language", nullptr}, {"Cache-Control", nullptr},
    {"Content-Type", nullptr},
};

// The headers SetUploadHeaders sets. They are expected on the post and on any request after it
// until Clear.
const std::initializer_list<HeaderExpectation> kUploadHeaders = {
    {"Accept", "text/html, */*"},
    {"Accept-Charset", "utf-8"},
    {"Connection", "keep-alive"},
    {"User-Agent",
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/58.0.3029.96 "
     "Safari/537.36"},
    {"Accept-Encoding", "gzip, deflate"},
    {"Accept-Language", "pt-BR,pt;q=0.8,en-US;q=0.6,en;q=0.4"},
    {"Cache-Control", "no-cache"},
};

TEST_F(HttpClient, FirstRequestCarriesTheClientDefaults) {
  http.Get(Url("pubLog.php"));
  ExpectHeaders(Service().LastRequest(), kDefaultHeaders);
}

TEST_F(HttpClient, HeaderValuesPersistUntilTheRequestIsCleared) {
  SetUploadHeaders(http.Request());  // the program's own set
  TIdMultiPartFormDataStream body;
  body.AddFormField("Txt", "texto");
  http.Post(Url("putddj.php"), body);
  {
    SCOPED_TRACE("the post");
    standin::RecordedRequest r = Service().LastRequest();
    ExpectHeaders(r, kUploadHeaders);
    EXPECT_TRUE(r.Header("Content-Type").starts_with("multipart/form-data; boundary=")) << r.Header("Content-Type");
  }
  http.Get(Url("pubLog.php"));
  {
    SCOPED_TRACE("a GET after it");
    ExpectHeaders(Service().LastRequest(), kUploadHeaders);
    // The upload set persists, but Content-Type belongs to the post's body alone.
    EXPECT_FALSE(Service().LastRequest().HasHeader("Content-Type"));
  }
  http.Request().Clear();
  http.Get(Url("pubLog.php"));
  {
    SCOPED_TRACE("a GET after Clear");
    // Clear puts the request back to the same headers a fresh client sends.
    ExpectHeaders(Service().LastRequest(), kDefaultHeaders);
  }
}

TEST_F(HttpClient, CompressedReplyIsDecodedWhenEncodingsAreAccepted) {
  std::string page;
  for (int i = 0; i < 200; ++i) page += "Ok linha " + std::to_string(i) + " \xE7\xE3o\r\n";
  // The stand-in compresses text replies for a client that accepts gzip.
  Service().SetReply("doacbr.htm", Reply::Text(page));
  // Without this, no Accept-Encoding header is sent and the reply would arrive uncompressed.
  http.Request().AcceptEncoding = "gzip, deflate";
  EXPECT_EQ(http.Get(Service().DonationUrl()), page);
}

// Only statuses from 200 to 299 return a body. Any Location header makes even a 2xx status raise,
// unless the header is empty. The 201 case points at port 1, where a followed redirect would fail
// in a different way.
TEST_F(HttpClient, StatusOutside200To299RaisesAndNoRedirectIsFollowed) {
  const struct {
    const char* name;
    bool post;
    Reply reply;
    const char* statusLine;  // nullptr: no exception
  } cases[] = {
      {"200", false, Reply::Text("Ok"), nullptr},
      {"204", false, Reply::WithStatus(204), nullptr},
      {"302 to another script", false, Reply::Redirect("/marobel/dravn/pubCad.php"), "HTTP/1.1 302 Found"},
      {"301", false, Reply::Redirect("/marobel/dravn/pubCad.php", 301), "HTTP/1.1 301 Moved Permanently"},
      {"304", false, Reply::WithStatus(304), "HTTP/1.1 304 Not Modified"},
      {"401", false, Reply::WithStatus(401, "01"), "HTTP/1.1 401 Unauthorized"},
      {"404", false, Reply::WithStatus(404, "Ok"), "HTTP/1.1 404 Not Found"},
      {"500", false, Reply::WithStatus(500, "Ok"), "HTTP/1.1 500 Internal Server Error"},
      {"post 302", true, Reply::Redirect("/marobel/dravn/pubCad.php"), "HTTP/1.1 302 Found"},
      {"200 naming a new location", false, Reply::Redirect("/marobel/dravn/pubCad.php", 200), "HTTP/1.1 200 OK"},
      {"201 naming a new location", false, Reply::Redirect("http://127.0.0.1:1/", 201), "HTTP/1.1 201 Created"},
      {"post 200 naming a new location", true, Reply::Redirect("/marobel/dravn/pubCad.php", 200), "HTTP/1.1 200 OK"},
      {"200 with an empty Location", false, Reply::Redirect("", 200), nullptr},
      {"post 500", true, Reply::WithStatus(500, "Ok"), "HTTP/1.1 500 Internal Server Error"},
      {"500 with a body over the reply bound", false,
       Reply::WithStatus(500, std::string(TIdHTTP::MaxReplyBytes + 1, 'x')), "HTTP/1.1 500 Internal Server Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Service().Reset();
    Service().QueueReply("putarq.php", c.reply);
    auto send = [&] {
      if (!c.post) return http.Get(Url("putarq.php"));
      TIdMultiPartFormDataStream body;
      body.AddFormField("Txt", "texto");
      return http.Post(Url("putarq.php"), body);
    };
    if (!c.statusLine) {
      EXPECT_EQ(send(), c.reply.Body);
    } else {
      try {
        send();
        ADD_FAILURE() << "no exception";
      } catch (const EIdHTTPProtocolException& e) {
        // The exception carries the numeric status as its code and the full status line as its
        // message.
        EXPECT_EQ(e.ErrorCode, c.reply.Status);
        EXPECT_EQ(e.Message, c.statusLine);
      }
    }
    // Exactly one request: no redirect is followed, whatever the status.
    EXPECT_EQ(Service().RequestCount(), 1u) << "a redirect was followed";
    // The client stays usable after a failed request.
    EXPECT_EQ(http.Get(Url("putarq.php")), "01");
  }
}

TEST_F(HttpClient, ReplyBodyLongerThanTheBoundAfterDecodingRaisesAndTheClientStaysUsable) {
  // The bound applies to the decoded body. A reply of exactly the bound is taken, and one more
  // byte raises.
  constexpr size_t bound = TIdHTTP::MaxReplyBytes;
  const std::string atTheBound(bound, '7');
  const std::string overTheBound = atTheBound + "7";
  // Some 16 KiB on the wire.
  const std::string bomb(16 << 20, '0');
  const struct {
    const char* name;
    bool post;
    Reply reply;
    bool taken;
  } cases[] = {
      {"plain, at the bound", false, Reply::Uncompressed(atTheBound), true},
      {"plain, a byte over", false, Reply::Uncompressed(overTheBound), false},
      {"plain post, a byte over", true, Reply::Uncompressed(overTheBound), false},
      {"gzip, at the bound decoded", false, Reply::Gzipped(atTheBound), true},
      {"gzip, a byte over decoded", false, Reply::Gzipped(overTheBound), false},
      {"gzip post, a byte over decoded", true, Reply::Gzipped(overTheBound), false},
      {"gzip, 16 MiB decoded", false, Reply::Gzipped(bomb), false},
      {"gzip post, 16 MiB decoded", true, Reply::Gzipped(bomb), false},
      {"the server's own compression, a byte over", true, Reply::Text(overTheBound), false},
  };
  // Shows the compressed bomb fits under the bound, so its failure can only come from the decoded
  // size.
  ASSERT_LT(Reply::Gzipped(bomb).Body.size(), bound);
  http.Request().AcceptEncoding = "gzip, deflate";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Service().QueueReply("putarq.php", c.reply);
    TIdMultiPartFormDataStream body;
    body.AddFormField("Txt", "texto");
    try {
      const AnsiString reply = c.post ? http.Post(Url("putarq.php"), body) : http.Get(Url("putarq.php"));
      EXPECT_TRUE(c.taken) << "a reply of " << reply.size() << " bytes was taken";
      EXPECT_TRUE(reply == atTheBound) << reply.size() << " bytes";
    } catch (const EIdSocketError& e) {
      EXPECT_FALSE(c.taken) << e.Message;
      // The message is fixed text. It matches only while MaxReplyBytes is 65536.
      EXPECT_EQ(e.Message, "Reply longer than 65536 bytes");
    }
    // A reply cut off at the bound must leave the client able to make the next request.
    EXPECT_EQ(http.Get(Url("putarq.php")), "01");
  }
}

TEST_F(HttpClient, RefusedConnectionRaisesASocketError) {
  standin::StandInService gone;
  gone.Start();
  const std::string url = gone.BaseUrl() + "pubLog.php";
  gone.Stop();

  try {
    http.Get(url);
    ADD_FAILURE() << "no exception";
  } catch (const EIdSocketError& e) {
    // The error message must name the host it failed to reach.
    EXPECT_NE(e.Message.find("127.0.0.1"), std::string::npos) << e.Message;
  }
  EXPECT_EQ(http.Get(Url("pubLog.php")), "01");
}

TEST_F(HttpClient, StalledServerFailsTheRequestAfterTheStallTimeout) {
  // A one-second read timeout against a 30-second stall. The check below only needs the failure to
  // come well before half the stall.
  http.ReadTimeout = 1000;
  const auto stall = std::chrono::seconds(30);
  Service().QueueReply("pubLog.php", Reply::Stalling(stall, "Ok"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(http.Get(Url("pubLog.php")), EIdSocketError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, stall / 2);
  EXPECT_EQ(http.Get(Url("pubLog.php")), "01");
}

}  // namespace
