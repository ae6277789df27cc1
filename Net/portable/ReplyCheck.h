#pragma once
// The shape test of a service reply: the service cipher's output is DES blocks of
// 8 bytes, Base64-encoded twice, so a reply that is not may be dropped for the next URL
// without deciphering anything.
#include <cstddef>
#include <string>

// True when the n characters decode as Base64 to a length that is a multiple of 4, and
// those bytes decode once more to a non-empty length that is a multiple of 8.
bool isBase64Reply(const char* text, size_t n);

// Base64 decoding with the platform decoder's rules (CryptStringToBinaryA with
// CRYPT_STRING_BASE64): blanks, tabs, CR and LF skipped; "=" ends the text; missing
// padding accepted. False for a text that does not decode. Kept beside the reply check
// until the shared Base64 decoder of the cipher takes its place.
bool replyCheckBase64Decode(const char* text, size_t n, std::string* out);
