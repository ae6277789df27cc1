#pragma once
// The acceleration mode, which a connection command (DIAL, START_ENGINE) carries in the
// high 16 bits of Command.flags: the window's Opt_all or Opt_part, the engine's
// "all.pac" or "part.pac". The window packs it, the connection threads unpack it.
#include <cstdint>

namespace core {

enum AccelMode : int32_t { ACCEL_NONE = 0, ACCEL_ALL = 1, ACCEL_PART = 2 };

constexpr int32_t packAccelMode(AccelMode mode) {
  return static_cast<int32_t>(static_cast<uint32_t>(mode) << 16);
}
// Any 16-bit value: the receiver refuses a mode it does not know.
constexpr int32_t accelModeOf(int32_t flags) { return static_cast<int32_t>(static_cast<uint32_t>(flags) >> 16); }

static_assert(packAccelMode(ACCEL_ALL) == 0x10000 && packAccelMode(ACCEL_PART) == 0x20000, "the window's flags");
static_assert(accelModeOf(packAccelMode(ACCEL_PART)) == ACCEL_PART, "unpack reads what pack wrote");

}  // namespace core
