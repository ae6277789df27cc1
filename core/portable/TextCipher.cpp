/*
 * Enciphers and deciphers texts in place in the caller's buffer: DES-CBC through DesCipher and
 * desCrypt, wrapped in two Base64 layers. cipherTextLength gives the size encipherText needs, so
 * callers size the buffer with it first. decipherText runs both decodings in its own vector and
 * writes the buffer only through the final DES step.
 */
#include "core/portable/TextCipher.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/portable/Base64.h"
#include "core/portable/DesCbc.h"

namespace core {

namespace {

uint64_t base64Length(uint64_t bytes) { return (bytes + 2) / 3 * 4; }

}  // namespace

uint64_t cipherTextLength(uint64_t plainLength) {
  // Example: L = 5 gives P = 8, B1 = 12 and B2 = 16. L = 8 gives P = 16 because of a full padding
  // block, then B1 = 24 and B2 = 32.
  return base64Length(base64Length(plainLength / 8 * 8 + 8));
}

bool encipherText(char* buffer, uint32_t size, uint32_t plainLength, uint32_t& outLength,
                  const std::string& key) {
  outLength = 0;
  const uint64_t b2 = cipherTextLength(plainLength);
  // Checking against B2 + 1 up front means the final text and its NUL fit, and so does the shorter
  // DES output.
  if (!buffer || uint64_t{size} < b2 + 1 || key.empty()) return false;
  // Keeps plainLength plus up to 8 padding bytes within int32.
  if (plainLength > INT32_MAX - 8) return false;  // desCrypt counts in int32

  DesCipher cipher;
  // The key text serves as both key and vector.
  cipher.setKey(key.c_str(), key.c_str());
  cipher.setInput(reinterpret_cast<const uint8_t*>(buffer), static_cast<int32_t>(plainLength));
  uint8_t* bytes = reinterpret_cast<uint8_t*>(buffer);
  // p is the DES output length, and a negative value means failure.
  const int32_t p = desCrypt(cipher.input(), bytes, cipher.inputLength(), cipher.key(), false);
  cipher.freeInput();
  if (p < 0) return false;
  const std::string once = base64Encode(bytes, static_cast<size_t>(p));
  const std::string twice =
      base64Encode(reinterpret_cast<const uint8_t*>(once.data()), once.size());
  // The size check above guarantees room for B2 characters and the NUL.
  std::memcpy(buffer, twice.data(), twice.size());
  buffer[twice.size()] = '\0';
  outLength = static_cast<uint32_t>(twice.size());
  return true;
}

DecipherStatus decipherText(char* buffer, uint32_t size, int32_t cipherLength,
                            uint32_t& outLength, const std::string& key) {
  outLength = 0;
  // An empty text passes every later check and leaves nothing to decipher.
  if (!buffer || cipherLength <= 0 || cipherLength % 4 != 0 ||
      static_cast<uint32_t>(cipherLength) >= size)
    return DecipherStatus::BAD_TEXT_LENGTH;

  // Both decodings run in one work buffer, so a failure leaves the caller's untouched.
  std::vector<uint8_t> work(static_cast<size_t>(cipherLength) / 4 * 3);
  // The first decoding must give a multiple of 4 bytes, since those bytes are themselves Base64
  // text for the second decoding.
  size_t first = 0;
  if (!base64Decode(buffer, static_cast<size_t>(cipherLength), work.data(), work.size(), first) ||
      first % 4 != 0)
    return DecipherStatus::BAD_FIRST_DECODING;
  size_t second = 0;
  // Decodes the first result over itself inside work. second must be whole 8-byte DES blocks, at
  // least one.
  if (!base64Decode(reinterpret_cast<const char*>(work.data()), first, work.data(), work.size(),
                    second) ||
      second % 8 != 0 || second == 0)
    return DecipherStatus::BAD_SECOND_DECODING;
  // The key is checked only after both decodings, so a malformed text reports its decoding fault
  // even when there is no key.
  if (key.empty()) return DecipherStatus::NO_KEY;

  DesCipher cipher;
  cipher.setKey(key.c_str(), key.c_str());
  const int32_t plain = desCrypt(work.data(), reinterpret_cast<uint8_t*>(buffer),
                                 static_cast<int32_t>(second), cipher.key(), true);
  // A DES failure is reported as a bad second decoding.
  if (plain < 0) return DecipherStatus::BAD_SECOND_DECODING;
  buffer[plain] = '\0';
  outLength = static_cast<uint32_t>(plain);
  return DecipherStatus::OK;
}

}  // namespace core
