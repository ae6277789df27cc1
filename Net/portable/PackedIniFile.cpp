/*
 * Deciphers the stored settings bytes with core::desCrypt and hands the plaintext to
 * readPackedIni.
 */
#include "Net/portable/PackedIniFile.h"

#include <cstdint>
#include <vector>

#include "core/portable/DesCbc.h"

namespace net {

PackedIni readPackedIniFile(const std::string& fileBytes, const std::string& key) {
  // The size bound also keeps the length cast to int32_t below in range.
  if (fileBytes.empty() || fileBytes.size() > PACKED_INI_MAX_BYTES) return {};
  // The zero-filled output buffer is one 8-byte block larger than the input, leaving desCrypt room
  // beyond the input size.
  std::vector<uint8_t> plain(fileBytes.size() + 8, 0);
  const int32_t length = core::desCrypt(reinterpret_cast<const uint8_t*>(fileBytes.data()), plain.data(),
                                  static_cast<int32_t>(fileBytes.size()), key.c_str(), true);
  if (length < 0) return {};
  return readPackedIni(std::string(reinterpret_cast<const char*>(plain.data()),
                                   static_cast<size_t>(length)));
}

}  // namespace net
