#pragma once
// The decimal number at the start of a text, as the service's number-in-text fields
// and the local version file give it.
#include <cstdint>
#include <string_view>

namespace net {

// Leading blanks skipped, an optional sign, then decimal digits; 0 when there are none.
// A number beyond the int32 range stops at the range's end.
int32_t leadingDecimal(std::wstring_view text);

// Only decimal digits at the very start (no blanks, no sign); 0 when there are none.
// A number beyond the int32 range stops at INT32_MAX.
int32_t leadingDigits(std::string_view text);

}  // namespace net
