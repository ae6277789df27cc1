#include "iphelper/portable/Ipv4Text.h"

namespace iphelper {

namespace {

template <typename Char>
bool parseDotted(std::basic_string_view<Char> text, uint32_t& address) {
  if (text.empty() || text.size() > IPV4_TEXT_MAX_CHARS) return false;
  uint32_t value = 0;
  int parts = 0;
  size_t i = 0;
  while (parts < 4) {
    uint32_t part = 0;
    size_t digits = 0;
    // Three digits at most per part, so "1234.0.0.0" stops after 123 and then fails on the missing
    // dot; leading zeros pass, "010" reads as 10.
    while (i < text.size() && text[i] >= Char('0') && text[i] <= Char('9') && digits < 3) {
      part = part * 10 + static_cast<uint32_t>(text[i] - Char('0'));
      ++i;
      ++digits;
    }
    if (digits == 0 || part > 255) return false;
    value = (value << 8) | part;
    ++parts;
    if (parts < 4) {
      if (i >= text.size() || text[i] != Char('.')) return false;
      ++i;
    }
  }
  if (i != text.size()) return false;
  address = value;
  return true;
}

}  // namespace

bool parseIpv4(std::string_view text, uint32_t& address) { return parseDotted(text, address); }

bool parseIpv4(std::wstring_view text, uint32_t& address) { return parseDotted(text, address); }

std::string formatIpv4(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::wstring formatIpv4Wide(uint32_t address) {
  std::string narrow = formatIpv4(address);
  // Widening byte by byte is exact because the formatted text holds only digits and dots.
  return std::wstring(narrow.begin(), narrow.end());
}

}  // namespace iphelper
