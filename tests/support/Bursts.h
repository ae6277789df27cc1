#pragma once
// Bursts of requests as the client sends them after a sign-in: several at once, one more a
// moment later. A server that loses track of its listener leaves one of them unanswered.
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace support {

// Runs up to `bursts` bursts of `perBurst` requests, each on its own thread, the last of a
// burst `lateDelayMs` after the others; stops after the first burst with an unanswered
// request. `answered()` makes one request and says whether its answer came right. Returns
// the number of unanswered requests.
template <typename Request>
int unansweredInBursts(int bursts, int perBurst, DWORD lateDelayMs, Request answered) {
  std::atomic<int> unanswered{0};
  for (int burst = 0; burst < bursts && unanswered == 0; ++burst) {
    std::vector<std::thread> requests;
    for (int i = 0; i < perBurst; ++i) {
      requests.emplace_back([&, i] {
        if (i == perBurst - 1) Sleep(lateDelayMs);
        if (!answered()) ++unanswered;
      });
    }
    for (std::thread& request : requests) request.join();
  }
  return unanswered.load();
}

}  // namespace support
