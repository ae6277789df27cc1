#pragma once
// The shape test of a service reply: the service cipher's output is DES blocks of
// 8 bytes, Base64-encoded twice, so a reply that is not may be dropped for the next URL
// without deciphering anything.
#include <cstddef>

namespace net {

// True when the n characters decode as Base64 to a length that is a multiple of 4, and
// those bytes decode once more to a non-empty length that is a multiple of 8.
bool isBase64Reply(const char* text, size_t n);

}  // namespace net
