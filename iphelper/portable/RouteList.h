#pragma once
// The route list file: the domestic address blocks that DrelkIP routes around the tunnel.
// 8-bit text; a run of non-printable bytes at its start (the UTF-8 byte order mark) is
// skipped; lines end at CR or LF; each line is "a.b.c.d/n". The file comes from the
// user's work folder and the service can replace it, yet DrelkIP runs elevated: a line
// is taken only when it names one well-formed block (no /0, no block starting at 0.0.0.0),
// and a list whose blocks together cover half the address space or more is refused
// whole, so a list can never route all traffic past the tunnel.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace iphelper {

// Bigger files are not read: the shipped list is about 100 KiB.
constexpr size_t ROUTE_LIST_MAX_BYTES = 4 * 1024 * 1024;
// Longer lines (blanks included) are skipped whole; "255.255.255.255/32" is 18 characters.
constexpr size_t ROUTE_LINE_MAX_CHARS = 64;
// Lines beyond this many blocks are not read: the shipped list has 5,523.
constexpr size_t ROUTE_LIST_MAX_ENTRIES = 65536;
// A /0 would be a default route outside the tunnel. The shipped list's prefixes run from
// 10 to 24.
constexpr int ROUTE_PREFIX_MIN = 1;
constexpr int ROUTE_PREFIX_MAX = 32;
// A list of one country's domestic blocks covers a small part of the address space (the
// largest country's, about 2^28.4 addresses, under a tenth); blocks that together cover
// this many addresses or more would take most traffic past the tunnel.
constexpr uint64_t ROUTE_LIST_MAX_ADDRESSES = uint64_t{1} << 31;  // half of IPv4

// One block; both values in host byte order. The destination has no bit outside the mask.
struct RouteEntry {
  uint32_t destination;
  uint32_t mask;
  bool operator==(const RouteEntry& other) const {
    return destination == other.destination && mask == other.mask;
  }
};

struct RouteListParse {
  std::vector<RouteEntry> routes;  // in file order, each block once; none when refused
  size_t skippedLines = 0;         // lines that named no acceptable block
  uint64_t coveredAddresses = 0;   // by the blocks read, an address in several counted once
  bool refused = false;            // coveredAddresses reached ROUTE_LIST_MAX_ADDRESSES
};

// The mask with the first prefixLength bits set (0 to 32).
uint32_t prefixMask(int prefixLength);

// True with the block when the line (without its line end; blanks and tabs around it
// allowed) is "a.b.c.d/n" with n from ROUTE_PREFIX_MIN to 32, a unicast destination
// (not 0.0.0.0/8, not multicast or above) and no host bits.
bool parseRouteLine(std::string_view line, RouteEntry& entry);

// Parses the whole file. Duplicate blocks are kept once.
RouteListParse parseRouteList(std::string_view bytes);

}  // namespace iphelper
