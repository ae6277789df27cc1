/*
 * Turns the decimal number starting a text into an int32, clamping instead of overflowing. Both
 * readers share readDigits; leadingDecimal also skips blanks and takes one sign and clamps at both
 * range ends, while leadingDigits reads bare digits only.
 */
#include "Net/portable/LeadingNumber.h"

#include <limits>

namespace net {

namespace {
constexpr int64_t INT32_HIGHEST = std::numeric_limits<int32_t>::max();
constexpr int64_t INT32_LOWEST = std::numeric_limits<int32_t>::min();

// Blanks are the space and the control characters tab through carriage return (0x09 to 0x0D).
bool isBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// Reads digits from pos on; the magnitude saturates just beyond the int32 range.
template <typename CharT>
int64_t readDigits(std::basic_string_view<CharT> text, size_t pos) {
  int64_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    // The value grows only while it is at most INT32_MAX, so it ends below about 2.2e10 and the
    // int64 cannot overflow.
    if (value <= INT32_HIGHEST) value = value * 10 + (text[pos] - '0');
  }
  return value;
}
}  // namespace

int32_t leadingDecimal(std::wstring_view text) {
  size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
    negative = text[pos] == L'-';
    ++pos;
  }
  int64_t value = readDigits(text, pos);
  if (negative) value = -value;
  // Example: "-2147483648" reads 2147483648, negates to exactly INT32_MIN and passes unchanged;
  // "99999999999" saturates and returns INT32_MAX.
  if (value > INT32_HIGHEST) return static_cast<int32_t>(INT32_HIGHEST);
  if (value < INT32_LOWEST) return static_cast<int32_t>(INT32_LOWEST);
  return static_cast<int32_t>(value);
}

int32_t leadingDigits(std::string_view text) {
  const int64_t value = readDigits(text, 0);
  return static_cast<int32_t>(value > INT32_HIGHEST ? INT32_HIGHEST : value);
}

}  // namespace net
