/*
 * Adds each round trip, raised to at least 1 ms, to a 64-bit sum and count; latency() returns
 * their integer mean, capped at INT32_MAX.
 */
#include "core/portable/EchoTally.h"

#include <cstdint>

namespace core {

namespace {
constexpr uint32_t ANSWER_MIN_MS = 1;
}

void EchoTally::answered(uint32_t roundTripMs) {
  sumMs_ += roundTripMs < ANSWER_MIN_MS ? ANSWER_MIN_MS : roundTripMs;
  ++count_;
}

int32_t EchoTally::latency() const {
  if (count_ == 0) return 0;
  const uint64_t mean = sumMs_ / count_;
  return mean > INT32_MAX ? INT32_MAX : static_cast<int32_t>(mean);
}

}  // namespace core
