#include "connection/DialStop.h"

namespace connection {

DialStop::DialStop() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

void DialStop::request() {
  ++requests_;
  SetEvent(wake_.get());
}

bool DialStop::waitSince(uint32_t mark, DWORD timeoutMs) const {
  if (requestedSince(mark)) return true;
  // A wake left by a request before the mark only shortens this wait.
  WaitForSingleObject(wake_.get(), timeoutMs);
  return requestedSince(mark);
}

}  // namespace connection
