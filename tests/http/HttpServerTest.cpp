#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/http/HttpFixture.h"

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
  std::atomic<int> unanswered{0};
  for (int burst = 0; burst < BURSTS && unanswered == 0; ++burst) {
    std::vector<std::thread> requests;
    for (int i = 0; i < BURST_REQUESTS; ++i) {
      requests.emplace_back([&, i] {
        if (i == BURST_REQUESTS - 1) Sleep(LATE_REQUEST_DELAY_MS);
        if (call({url("/burst")}, false, nullptr, REQUEST_BOUND_MS).replyBytes() != "answered")
          ++unanswered;
      });
    }
    for (std::thread& request : requests) request.join();
  }
  EXPECT_EQ(0, unanswered.load());
}
