#pragma once
// The deciphered packed settings file: the settings version and URL slot 0 of the
// service's URL table (its addresses and connection time-out).
#include <cstdint>
#include <string>
#include <vector>

namespace net {

struct PackedIni {
  bool parsed = false;            // false: keep the settings version, slot 0 stays empty
  int32_t version = 0;            // "version"
  int32_t timeoutMs = 0;          // "timeout", already in ms (taken unchanged)
  std::vector<std::string> urls;  // "urls" in order, as stored (ANSI; the caller converts)
};

// Reads the deciphered text (up to its first NUL). A text that does not parse, is not
// an object, or holds a value of the wrong kind gives parsed false with no URLs and
// time-out 0; a missing key reads 0 or no URLs; "urls" that is neither an array nor an
// object gives no URLs.
PackedIni readPackedIni(const std::string& text);

}  // namespace net
