/*
 * Reads skin attribute text: each reader trims spaces and tabs, then either takes the whole text
 * as its kind or answers nullopt. Box and extent go through one comma-list reader that runs
 * parseInteger on each piece. Every number in them therefore has the same range and trimming
 * rules.
 */
#include "windowkit/portable/AttributeValues.h"

#include <vector>

namespace windowkit {

namespace {

// Only space and tab are trimmed, so a newline around a number makes it fail.
std::wstring_view trimmed(std::wstring_view text) {
  while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
  return text;
}

int hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Integers separated by commas; nothing when any piece is not an integer.
std::optional<std::vector<int>> parseIntegerList(std::wstring_view text) {
  std::vector<int> numbers;
  for (;;) {
    size_t comma = text.find(L',');
    // With no comma left, substr(0, npos) takes the rest; an empty piece, as in "1,,2" or after a
    // trailing comma, fails the whole list.
    std::optional<int> n = parseInteger(text.substr(0, comma));
    if (!n) return std::nullopt;
    numbers.push_back(*n);
    if (comma == std::wstring_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

std::optional<uint32_t> parseColor(std::wstring_view text) {
  text = trimmed(text);
  if (text.empty() || text.front() != L'#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  uint32_t value = 0;
  for (wchar_t c : text) {
    int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    // Eight hex digits fit in 32 bits, so no overflow: "#80FF0000" reads as 0x80FF0000, and
    // "#FF0000" reads as 0x00FF0000 and then gets alpha 0xFF.
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  if (text.size() == 6) value |= 0xFF000000u;
  return value;
}

std::optional<int> parseInteger(std::wstring_view text) {
  std::optional<int32_t> value = parseInt32(text);
  // The range is inclusive: 100000 passes, 100001 fails.
  if (!value || *value > ATTRIBUTE_NUMBER_MAX || *value < -ATTRIBUTE_NUMBER_MAX) return std::nullopt;
  return *value;
}

std::optional<int32_t> parseInt32(std::wstring_view text) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + (c - L'0');
    // Stops once the magnitude passes 2^31, which also keeps a long digit string from overflowing
    // the int64. 2147483648 is let through here only so that -2147483648 can be read.
    if (value > 0x80000000LL) return std::nullopt;
  }
  if (negative) value = -value;
  // After the sign is applied, +2147483648 fails and -2147483648 passes.
  if (value > 0x7FFFFFFFLL) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<Box> parseBox(std::wstring_view text) {
  std::optional<std::vector<int>> n = parseIntegerList(text);
  if (!n || n->size() != 4) return std::nullopt;
  return Box{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::optional<Extent> parseExtent(std::wstring_view text) {
  std::optional<std::vector<int>> n = parseIntegerList(text);
  // Negative sizes are refused, e.g. "10,-1".
  if (!n || n->size() != 2 || (*n)[0] < 0 || (*n)[1] < 0) return std::nullopt;
  return Extent{(*n)[0], (*n)[1]};
}

std::optional<bool> parseBoolean(std::wstring_view text) {
  // Letter case and surrounding spaces are ignored: "TRUE" and " False " both parse.
  std::wstring lower = asciiLower(trimmed(text));
  if (lower == L"true") return true;
  if (lower == L"false") return false;
  return std::nullopt;
}

// Only A-Z change; letters outside ASCII are left as they are.
std::wstring asciiLower(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return out;
}

}  // namespace windowkit
