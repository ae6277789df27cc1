/*
 * Enciphers an id in place in a sized buffer through encryptText.
 */
#include "core/PageIdCipher.h"

#include <algorithm>
#include <vector>

#include "core/Encrypt.h"

namespace core {

std::string encipherPageId(const std::string& plain) {
  const uint64_t cipherLength = cipherTextLength(plain.size());
  // Big enough for the plain text copied in and for the cipher text plus one byte, whichever is
  // longer.
  std::vector<char> buffer(std::max<uint64_t>(cipherLength + 1, plain.size()));
  std::copy(plain.begin(), plain.end(), buffer.begin());
  uint32_t outLength = 0;
  if (!encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                   static_cast<uint32_t>(plain.size()), outLength))
    return std::string();
  return std::string(buffer.data(), outLength);
}

}  // namespace core
