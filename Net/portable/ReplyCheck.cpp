#include "Net/portable/ReplyCheck.h"

#include <cstdint>

namespace {

constexpr int DIGIT_PADDING = 0x100;
constexpr int DIGIT_SPACE = 0x200;
constexpr int DIGIT_INVALID = 0x300;

int base64Digit(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return DIGIT_PADDING;
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return DIGIT_SPACE;
  return DIGIT_INVALID;
}

}  // namespace

bool replyCheckBase64Decode(const char* text, size_t n, std::string* out) {
  out->clear();
  uint32_t bits = 0;
  size_t digits = 0;  // digits and padding counted so far
  bool padded = false;
  for (size_t i = 0; i < n; ++i) {
    const int d = base64Digit(static_cast<unsigned char>(text[i]));
    if (d == DIGIT_INVALID) return false;
    if (d == DIGIT_SPACE) continue;
    if (padded && d != DIGIT_PADDING) return false;
    if (d == DIGIT_PADDING) {
      // Padding after a whole group, or the padding that completes one, ends the text.
      if (digits % 4 == 0) break;
      padded = true;
      if (++digits % 4 == 0) break;
      continue;
    }
    bits = (bits << 6) | static_cast<uint32_t>(d);
    ++digits;
    // The platform counts a byte for the first digit of a group, so a lone digit
    // at the end still yields one (partial) byte.
    switch (digits % 4) {
      case 1: out->push_back(static_cast<char>(bits << 2)); break;
      case 2: out->back() = static_cast<char>(bits >> 4); break;
      case 3: out->push_back(static_cast<char>(bits >> 2)); break;
      case 0: out->push_back(static_cast<char>(bits)); bits = 0; break;
    }
  }
  return !(padded && digits % 4 != 0);
}

bool isBase64Reply(const char* text, size_t n) {
  if (n == 0 || n % 4 != 0) return false;
  std::string once;
  if (!replyCheckBase64Decode(text, n, &once) || once.empty() || once.size() % 4 != 0) return false;
  std::string twice;
  return replyCheckBase64Decode(once.data(), once.size(), &twice) && !twice.empty() &&
         twice.size() % 8 == 0;
}
