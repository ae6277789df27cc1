#pragma once
// Base64 (RFC 4648, standard alphabet): the encoder of the service cipher, and a decoder
// that gives the lengths and failures of the platform decoder CryptStringToBinaryA with
// CRYPT_STRING_BASE64, so the cipher's length checks work the same on any system.
#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

// "=" padding, no line breaks.
std::string base64Encode(const uint8_t* bytes, size_t length);

// Decodes length characters of text into out (capacity bytes). Blanks (space, tab, CR,
// LF) are skipped; padding may be left out; "=" after a whole group of four ends the
// text; a character outside the alphabet, data after padding, or a group that padding
// leaves incomplete fails. A lone last character gives one byte, as the platform's
// decoder does. out may be text itself (the output never overtakes the input).
// Returns false, with outLength the bytes the text would give, when it does not decode
// or does not fit.
bool base64Decode(const char* text, size_t length, uint8_t* out, size_t capacity,
                  size_t& outLength);

}  // namespace core
