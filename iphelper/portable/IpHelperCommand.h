#pragma once
// What DrelkVpn and DrelkIP share: the named event and section, and the section's
// layout. The client stores a command's first four bytes as one 32-bit value and sets
// the event; DrelkIP reads them back as one 32-bit value. There is one slot and no answer.
#include <cstddef>
#include <cstdint>

namespace iphelper {

enum HelperCommandCode : uint16_t {
  IPHELPER_RESTORE = 0,
  IPHELPER_APPLY = 1,
  IPHELPER_QUIT = 0xFFFF,
};

enum RouteMode : uint16_t {
  ROUTE_MODE_ALL = 1,   // everything through the tunnel
  ROUTE_MODE_PART = 2,  // the listed domestic blocks around it
};

constexpr wchar_t IPHELPER_EVENT_NAME[] = L"Drelk__event__";
constexpr wchar_t IPHELPER_SECTION_NAME[] = L"Drelk__fileMapping__";

struct IpHelperCommand {
  uint16_t command;
  uint16_t routeMode;
  uint8_t reserved[266];  // zero, never read
};
constexpr size_t IPHELPER_SECTION_BYTES = 270;
static_assert(sizeof(IpHelperCommand) == IPHELPER_SECTION_BYTES, "the section is 270 bytes");
static_assert(offsetof(IpHelperCommand, command) == 0, "command is the first 16-bit word");
static_assert(offsetof(IpHelperCommand, routeMode) == 2, "route mode is the second 16-bit word");
static_assert(offsetof(IpHelperCommand, reserved) == 4, "the rest is reserved");

// The first four bytes as one little-endian 32-bit value.
constexpr uint32_t packCommandWord(uint16_t command, uint16_t routeMode) {
  return static_cast<uint32_t>(command) | (static_cast<uint32_t>(routeMode) << 16);
}
constexpr uint16_t commandOf(uint32_t word) { return static_cast<uint16_t>(word & 0xFFFFu); }
constexpr uint16_t routeModeOf(uint32_t word) { return static_cast<uint16_t>(word >> 16); }

}  // namespace iphelper
