// An allocation that fails while the client runs a request, the reply's store in libcurl's callbacks among them,
// fails that request alone: the next request on the same client succeeds. Own program: it replaces the global
// allocator, and fails allocations only on the thread that runs the requests, so the stand-in service's own thread is
// left alone.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "FailingAllocator.h"
#include "IdHTTP.h"
#include "ServiceFixture.h"

using standin::Reply;

namespace {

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
    failing_allocator::Arm(n);
    AnsiString reply;
    try {
      reply = http.Get(url);
    } catch (const std::bad_alloc&) {
    } catch (const EIdException& e) {
      failing_allocator::Disarm();
      ADD_FAILURE() << "the client's own failure instead of the allocation's: " << e.Message;
    }
    failing_allocator::Disarm();
    if (!failing_allocator::Failed()) {  // every allocation of the request has failed once
      EXPECT_TRUE(reply == body);
      break;
    }
    failedInTheBodyStore |= failing_allocator::FailedSize() >= bodyPieceSize;
    failedInTheHeaderStore |= failing_allocator::FailedSize() == statusLineSize;
    Service().ClearReplies();
    ASSERT_EQ(http.Get(url), "01");
  }
  EXPECT_TRUE(failedInTheBodyStore);
  EXPECT_TRUE(failedInTheHeaderStore);
}

}  // namespace
