/*
 * Reads unsigned 32-bit numbers from wide text. readDigits consumes the digits of a base and
 * saturates at the largest value. readUnsigned first skips blanks, an optional sign and, in base
 * 16, a "0x" prefix, then calls readDigits.
 */
#include "ui/portable/NumberText.h"

#include <limits>

namespace ui {

namespace {

int digitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'z') return c - L'a' + 10;
  if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
  // 99 is above every base, so any character that is not a digit or letter stops readDigits.
  return 99;
}

bool isBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

}  // namespace

NumberRead readDigits(std::wstring_view text, size_t pos, int base) {
  constexpr uint32_t LARGEST = std::numeric_limits<uint32_t>::max();
  NumberRead read;
  read.end = pos;
  for (size_t i = pos; i < text.size(); ++i) {
    const int digit = digitValue(text[i]);
    if (digit >= base) break;
    read.digits = true;
    read.end = i + 1;
    const uint32_t b = static_cast<uint32_t>(base);
    const uint32_t d = static_cast<uint32_t>(digit);
    // The check runs before the multiply: value * b + d fits only if value <= (max - d) / b. In
    // base 10, value 429496729 with d 6 gives (4294967295 - 6) / 10 = 429496728, so it clamps.
    // Once clamped, the remaining digits are still consumed.
    if (read.clamped || read.value > (LARGEST - d) / b) {
      read.clamped = true;
      read.value = LARGEST;
    } else {
      read.value = read.value * b + d;
    }
  }
  return read;
}

NumberRead readUnsigned(std::wstring_view text, size_t pos, int base) {
  size_t i = pos;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  // The prefix is skipped only when a hex digit follows it. Text "0x" on its own reads the digit 0
  // and ends before the x.
  if (base == 16 && i + 2 < text.size() && text[i] == L'0' &&
      (text[i + 1] == L'x' || text[i + 1] == L'X') && digitValue(text[i + 2]) < 16) {
    i += 2;
  }
  NumberRead read = readDigits(text, i, base);
  // When there are no digits, blanks and sign are not consumed either: end goes back to pos and
  // the value is 0.
  if (!read.digits) return NumberRead{0, pos, false, false};
  // A minus wraps modulo 2^32, so "-1" gives 0xFFFFFFFF. A clamped value stays at the largest
  // value.
  if (negative && !read.clamped) read.value = 0u - read.value;
  return read;
}

}  // namespace ui
