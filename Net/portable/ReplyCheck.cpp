#include "Net/portable/ReplyCheck.h"

#include <vector>

#include "core/portable/Base64.h"

namespace net {

namespace {

// Decodes into a scratch block; false when the text does not decode.
bool decodeAll(const char* text, size_t n, std::vector<uint8_t>& out) {
  out.resize(n);
  size_t length = 0;
  if (!core::base64Decode(text, n, out.data(), out.size(), length)) return false;
  out.resize(length);
  return true;
}

}  // namespace

bool isBase64Reply(const char* text, size_t n) {
  if (n == 0 || n % 4 != 0) return false;
  std::vector<uint8_t> once;
  if (!decodeAll(text, n, once) || once.empty() || once.size() % 4 != 0) return false;
  std::vector<uint8_t> twice;
  return decodeAll(reinterpret_cast<const char*>(once.data()), once.size(), twice) &&
         !twice.empty() && twice.size() % 8 == 0;
}

}  // namespace net
