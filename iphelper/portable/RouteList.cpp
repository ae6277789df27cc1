/*
 * Turns a route list of "address/prefix" lines into RouteEntry values. parseRouteList cuts the
 * bytes to ROUTE_LIST_MAX_BYTES, skips leading non-printable bytes, splits on CR or LF, passes
 * each non-blank line to parseRouteLine, counts lines that fail and keeps the first of any
 * duplicate block. When the blocks together cover ROUTE_LIST_MAX_ADDRESSES or more, the whole list
 * is refused.
 */
#include "iphelper/portable/RouteList.h"

#include <algorithm>
#include <set>
#include <utility>

#include "iphelper/portable/Ipv4Text.h"

namespace iphelper {

namespace {

// 224.0.0.0 and above: multicast, reserved and broadcast; no route of a list goes there.
constexpr uint32_t FIRST_NON_UNICAST = 0xE0000000u;

bool isPrintable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool parsePrefix(std::string_view text, int& prefix) {
  if (text.empty() || text.size() > 2) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  prefix = value;
  return true;
}

// The addresses the blocks cover together: overlapping and nested blocks count once.
uint64_t coveredAddresses(const std::vector<RouteEntry>& routes) {
  // Each block as [first, end); sorted by start, the parts not already counted are added.
  std::vector<std::pair<uint64_t, uint64_t>> blocks;
  blocks.reserve(routes.size());
  for (const RouteEntry& r : routes) blocks.push_back({r.destination, uint64_t{r.destination} + (~r.mask) + 1u});
  std::sort(blocks.begin(), blocks.end());
  uint64_t covered = 0;
  uint64_t countedUpTo = 0;
  for (const auto& [first, end] : blocks) {
    // Only the part beyond what was already counted adds: [0,100), [50,80), [90,150) add 100, then
    // 0, then 50, for 150.
    const uint64_t from = std::max(first, countedUpTo);
    if (end > from) covered += end - from;
    countedUpTo = std::max(countedUpTo, end);
  }
  return covered;
}

}  // namespace

uint32_t prefixMask(int prefixLength) {
  if (prefixLength <= 0) return 0;
  // The guards keep the shift below 32, where it would be undefined; 24 gives ~0x000000FF =
  // 0xFFFFFF00.
  if (prefixLength >= 32) return 0xFFFFFFFFu;
  return ~(0xFFFFFFFFu >> prefixLength);
}

bool parseRouteLine(std::string_view line, RouteEntry& entry) {
  if (line.size() > ROUTE_LINE_MAX_CHARS) return false;
  line = trimBlanks(line);
  size_t slash = line.find('/');
  if (slash == std::string_view::npos) return false;
  uint32_t destination = 0;
  int prefix = 0;
  if (!parseIpv4(line.substr(0, slash), destination) || !parsePrefix(line.substr(slash + 1), prefix))
    return false;
  if (prefix < ROUTE_PREFIX_MIN || prefix > ROUTE_PREFIX_MAX) return false;
  uint32_t mask = prefixMask(prefix);
  if ((destination & ~mask) != 0) return false;
  if ((destination >> 24) == 0 || destination >= FIRST_NON_UNICAST) return false;
  entry = RouteEntry{destination, mask};
  return true;
}

RouteListParse parseRouteList(std::string_view bytes) {
  RouteListParse result;
  if (bytes.size() > ROUTE_LIST_MAX_BYTES) bytes = bytes.substr(0, ROUTE_LIST_MAX_BYTES);
  size_t start = 0;
  while (start < bytes.size() && !isPrintable(static_cast<unsigned char>(bytes[start]))) ++start;
  std::set<std::pair<uint32_t, uint32_t>> seen;
  // Reading stops once ROUTE_LIST_MAX_ENTRIES distinct routes are kept; later lines are neither
  // read nor counted as skipped.
  while (start < bytes.size() && result.routes.size() < ROUTE_LIST_MAX_ENTRIES) {
    // A CRLF ending leaves an empty line between CR and LF, which the blank check drops.
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (trimBlanks(line).empty()) continue;
    RouteEntry entry{};
    if (!parseRouteLine(line, entry)) {
      ++result.skippedLines;
      continue;
    }
    if (seen.insert({entry.destination, entry.mask}).second) result.routes.push_back(entry);
  }
  result.coveredAddresses = coveredAddresses(result.routes);
  if (result.coveredAddresses >= ROUTE_LIST_MAX_ADDRESSES) {
    result.refused = true;
    result.routes.clear();
  }
  return result;
}

}  // namespace iphelper
