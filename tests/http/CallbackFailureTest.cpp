// An allocation that fails while the client runs a request, the reply's store in libcurl's callbacks among them,
// fails that request alone: the next request on the same client succeeds. Own program: it replaces the global
// allocator, and fails allocations only on the thread that runs the requests, so the stand-in service's own thread is
// left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "IdHTTP.h"
#include "ServiceFixture.h"

using standin::Reply;

namespace {

// The allocation that fails on the armed thread: the n-th one after arming, counting from 1; 0 when none fails.
thread_local long failAt = 0;
thread_local long allocations = 0;
thread_local bool failed = false;
thread_local std::size_t failedSize = 0;

void* Allocate(std::size_t size) {
  if (failAt > 0 && ++allocations == failAt) {
    failed = true;
    failedSize = size;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

class CallbackFailure : public ServiceFixture {};

TEST_F(CallbackFailure, AnAllocationThatFailsAnywhereInARequestFailsThatRequestAlone) {
  // Longer than libcurl's buffer, so that the body is stored in several pieces, each of which grows it; a status line
  // past the short-string buffer, so that storing it allocates too.
  const std::string body(60000, 'r');
  const std::size_t statusLineSize = sizeof("HTTP/1.1 203 Non-Authoritative Information");
  constexpr std::size_t bodyPieceSize = 16 * 1024;  // only the body's store asks for this much at once
  const AnsiString url = Url("pubLog.php");
  bool failedInTheBodyStore = false;
  bool failedInTheHeaderStore = false;
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 10000) << "the request never ended without an injected failure";
    SCOPED_TRACE("allocation " + std::to_string(n));
    Service().QueueReply("pubLog.php", Reply::WithStatus(203, body));
    allocations = 0;
    failed = false;
    failAt = n;
    AnsiString reply;
    try {
      reply = http.Get(url);
    } catch (const std::bad_alloc&) {
    } catch (const EIdException& e) {
      failAt = 0;
      ADD_FAILURE() << "the client's own failure instead of the allocation's: " << e.Message;
    }
    failAt = 0;
    if (!failed) {  // every allocation of the request has failed once
      EXPECT_TRUE(reply == body);
      break;
    }
    failedInTheBodyStore |= failedSize >= bodyPieceSize;
    failedInTheHeaderStore |= failedSize == statusLineSize;
    Service().ClearReplies();
    ASSERT_EQ(http.Get(url), "01");
  }
  EXPECT_TRUE(failedInTheBodyStore);
  EXPECT_TRUE(failedInTheHeaderStore);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
