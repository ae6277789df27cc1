#pragma once
// The service's text cipher with the key as an argument: DES-CBC with PKCS#7 padding
// (key text also the vector), then Base64 twice. For L plain bytes the DES output has
// P = 8 * (L / 8) + 8 bytes, the first Base64 text B1 = 4 * ceil(P / 3) characters and
// the cipher text B2 = 4 * ceil(B1 / 3) characters.
#include <cstdint>
#include <string>

namespace core {

// B2 for a plain text of plainLength bytes.
uint64_t cipherTextLength(uint64_t plainLength);

// Replaces the plainLength bytes at the start of buffer by the B2 characters of the
// cipher text and a NUL. False, with outLength 0 and the buffer unchanged, when size is
// below B2 + 1 or the key is empty.
bool encipherText(char* buffer, uint32_t size, uint32_t plainLength, uint32_t& outLength,
                  const std::string& key);

enum class DecipherStatus {
  OK,
  BAD_TEXT_LENGTH,      // not a whole number of groups of four, empty, or no room for it
  BAD_FIRST_DECODING,   // does not decode, or not to a multiple of 4 bytes
  BAD_SECOND_DECODING,  // does not decode, or not to whole DES blocks
  NO_KEY,
};

// Replaces the cipherLength characters of the cipher text in buffer (size bytes) by the
// plain bytes and a NUL; outLength is the plain length. On any other outcome than OK
// the buffer is unchanged and outLength is 0. May throw std::bad_alloc.
DecipherStatus decipherText(char* buffer, uint32_t size, int32_t cipherLength,
                            uint32_t& outLength, const std::string& key);

}  // namespace core
