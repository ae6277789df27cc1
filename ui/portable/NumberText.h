#pragma once
// Unsigned numbers read from skin texts (style texts, option words), 32 bits wide.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

struct NumberRead {
  uint32_t value = 0;
  size_t end = 0;        // the index after the number; where it started when there was none
  bool digits = false;   // at least one digit was read
  bool clamped = false;  // the number did not fit in 32 bits and stands at its largest value
};

// The digits of the base (2 to 16, letters in either case) from pos on, nothing else.
NumberRead readDigits(std::wstring_view text, size_t pos, int base);

// As the C library's unsigned conversion reads it: leading blanks, a sign, in base 16 a
// "0x" prefix, then digits; a minus negates modulo 2^32, and a number beyond 32 bits
// stands at the largest value.
NumberRead readUnsigned(std::wstring_view text, size_t pos, int base);

}  // namespace ui
