#include <windows.h>

#include "tests/http/HttpFixture.h"
#include "tests/support/Bursts.h"

namespace {

// Bursts as the client sends them after a sign-in: several requests at once, one more a
// moment later. A few hundred were enough to lose a connection when the server waited
// for accept events alone.
constexpr int BURSTS = 150;
constexpr int BURST_REQUESTS = 6;
constexpr DWORD LATE_REQUEST_DELAY_MS = 15;
constexpr int32_t REQUEST_BOUND_MS = 8000;

}  // namespace

class HttpServerTest : public HttpFixture {};

TEST_F(HttpServerTest, AnswersEveryConnectionOfConcurrentBursts) {
  server.setRoute("/burst", httpserver::Outcome::reply(200, "answered"));
  EXPECT_EQ(0, support::unansweredInBursts(BURSTS, BURST_REQUESTS, LATE_REQUEST_DELAY_MS, [&] {
              return call({url("/burst")}, false, nullptr, REQUEST_BOUND_MS).replyBytes() == "answered";
            }));
}
