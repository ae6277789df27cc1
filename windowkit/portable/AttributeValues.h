#pragma once
// The value kinds of skin attributes, read from their text: colours "#AARRGGBB" (or
// "#RRGGBB", opaque), rectangles "l,t,r,b", sizes "cx,cy", integers and booleans. Each
// reader answers nothing for a text that is not of its kind, so the dialog builder can
// say which attribute of which element is wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace windowkit {

// Skin numbers beyond this are not screen distances but mistakes.
constexpr int ATTRIBUTE_NUMBER_MAX = 100000;

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Box& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

struct Extent {
  int cx = 0;
  int cy = 0;
  bool operator==(const Extent& other) const { return cx == other.cx && cy == other.cy; }
};

// A colour as 0xAARRGGBB; "#RRGGBB" is opaque.
std::optional<uint32_t> parseColor(std::wstring_view text);
// An integer within +-ATTRIBUTE_NUMBER_MAX, spaces around it allowed.
std::optional<int> parseInteger(std::wstring_view text);
// Any 32-bit integer (tags carry packed values).
std::optional<int32_t> parseInt32(std::wstring_view text);
// Exactly four integers separated by commas.
std::optional<Box> parseBox(std::wstring_view text);
// Exactly two integers, neither negative.
std::optional<Extent> parseExtent(std::wstring_view text);
// "true" or "false" in any case.
std::optional<bool> parseBoolean(std::wstring_view text);

// Letters A-Z made lower case (skin and file names are compared without regard to case).
std::wstring asciiLower(std::wstring_view text);

}  // namespace windowkit
