#pragma once
// Dotted IPv4 addresses as DrelkIP reads and writes them: strict in what it takes (four
// decimal parts of 0 to 255, nothing before, between or after them), so a text that
// passed can stand in a command line or a route row without further checks.
#include <cstdint>
#include <string>
#include <string_view>

namespace iphelper {

// The longest dotted address, "255.255.255.255".
constexpr size_t IPV4_TEXT_MAX_CHARS = 15;

// The address in host byte order (first part in the high byte); false for anything but
// four parts of one to three digits with values up to 255.
bool parseIpv4(std::string_view text, uint32_t& address);
// The same for a wide text; a character beyond ASCII fails.
bool parseIpv4(std::wstring_view text, uint32_t& address);

std::string formatIpv4(uint32_t address);
std::wstring formatIpv4Wide(uint32_t address);

// Host to network byte order and back (the same swap), for the system's route rows.
constexpr uint32_t swapByteOrder(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

}  // namespace iphelper
