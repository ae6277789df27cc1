/*
 * Converts between UTF-8 and UTF-16 one code point at a time: input is cut at its first NUL,
 * decoded by readUtf8 or by surrogate pairing, and re-encoded by appendUtf16 or appendUtf8. Bad
 * UTF-8 bytes, overlong forms, values past U+10FFFF, encoded surrogates and unpaired UTF-16
 * surrogates all become U+FFFD.
 */
#include "base/portable/Utf8.h"

#include <cstdint>

namespace base {

namespace {
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

void appendUtf16(std::wstring& out, char32_t cp) {
  if (cp > 0xFFFF) {
    // Example: U+1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
    // 0xDE00.
    cp -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (cp >> 10));
    out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<wchar_t>(cp);
  }
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads one sequence at text[i]; advances i past it (or past the one bad byte).
char32_t readUtf8(std::string_view text, size_t& i) {
  const uint8_t lead = static_cast<uint8_t>(text[i]);
  int extra;
  char32_t cp;
  // least is the smallest value that needs this many bytes; lower values are overlong and rejected
  // below.
  char32_t least;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    // Continuation bytes and leads from 0xF8 up cannot start a sequence; one byte is consumed.
    ++i;
    return REPLACEMENT_CHARACTER;
  }
  size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= text.size() || (static_cast<uint8_t>(text[j]) & 0xC0) != 0x80) {
      i = j;  // the lead and the continuation bytes seen so far
      return REPLACEMENT_CHARACTER;
    }
    cp = (cp << 6) | (static_cast<uint8_t>(text[j]) & 0x3F);
  }
  i = j;
  // Example: C0 80 decodes to 0, below least 0x80, so both bytes become one U+FFFD.
  if (cp < least || cp > LAST_CODE_POINT || isSurrogate(cp)) return REPLACEMENT_CHARACTER;
  return cp;
}

}  // namespace

std::string_view untilNul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::wstring_view untilNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

std::wstring utf8ToUtf16(std::string_view utf8) {
  utf8 = untilNul(utf8);
  std::wstring out;
  // One unit per byte is enough, since no UTF-8 sequence yields more UTF-16 units than it has
  // bytes.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) appendUtf16(out, readUtf8(utf8, i));
  return out;
}

std::string utf16ToUtf8(std::wstring_view utf16) {
  utf16 = untilNul(utf16);
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = static_cast<char32_t>(utf16[i]) & 0xFFFF;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size()) {
      const char32_t low = static_cast<char32_t>(utf16[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        // The unpaired high half becomes U+FFFD and the next unit is read on its own.
        cp = REPLACEMENT_CHARACTER;
      }
    } else if (isSurrogate(cp)) {
      cp = REPLACEMENT_CHARACTER;
    }
    appendUtf8(out, cp);
  }
  return out;
}

}  // namespace base
