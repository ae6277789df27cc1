#include "tests/support/MessagePump.h"

namespace support {

namespace {

// How long one round waits for a message before done() is asked again.
constexpr DWORD POLL_MS = 10;

}  // namespace

void pumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool pumpUntil(const std::function<bool()>& done, DWORD boundMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    pumpPending();
    if (done()) return true;
    if (GetTickCount() - start > boundMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, POLL_MS, QS_ALLINPUT);
  }
}

}  // namespace support
