#pragma once
// The option word of the skin's "UserConfig" control (attribute "userconfig"): the first
// letter picks the base of the digits after it, b 2, o 8, d 10, h or x 16 (either case);
// any other first character reads the whole value in base 16.
#include <cstdint>
#include <string_view>

namespace ui {

struct UserConfigWord {
  uint32_t word = 0;
  bool clamped = false;  // the number did not fit in 32 bits: the word is 0xFFFFFFFF
};

// The digits up to the first character that is no digit of the base; none give 0.
UserConfigWord parseUserConfig(std::wstring_view value);

}  // namespace ui
