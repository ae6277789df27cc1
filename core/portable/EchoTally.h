#pragma once
// Sums the answered echoes of one measurement into a latency. No Windows header.
#include <cstdint>

namespace core {

class EchoTally {
 public:
  // An answer in under a millisecond comes back as 0 ms; it counts as 1 ms, since a
  // latency of 0 means that nothing answered.
  void answered(uint32_t roundTripMs);
  // The mean of the answered round trips in ms (integer division); 0 when none answered.
  int32_t latency() const;

 private:
  uint64_t sumMs_ = 0;
  uint32_t count_ = 0;
};

}  // namespace core
