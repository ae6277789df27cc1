/*
 * Converts whole texts between UTF-8 and UTF-16 by hand, decoding one code point at a time and
 * encoding it with appendCodePoint or appendUtf8. Malformed input is never refused: each bad
 * sequence becomes U+FFFD and conversion goes on after it. Where wchar_t is 2 bytes, code points
 * above U+FFFF become surrogate pairs, and pairs are joined back on the way to UTF-8.
 */
#include "core/portable/TextConvert.h"

#include <cstdint>

namespace text {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

void appendCodePoint(std::wstring& out, char32_t cp) {
  // Example: U+1F600 minus 0x10000 is 0xF600, giving high 0xD800 + 0x3D = 0xD83D and low 0xDC00 +
  // 0x200 = 0xDE00.
  if (sizeof(wchar_t) == 2 && cp > 0xFFFF) {
    cp -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (cp >> 10));
    out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<wchar_t>(cp);
  }
}

// Example: U+20AC takes the three-byte branch and gives E2 82 AC.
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
}  // namespace

std::wstring utf8ToUtf16(const std::string& utf8) {
  std::wstring out;
  // UTF-16 never needs more units than the UTF-8 text has bytes, so this reserve is enough.
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  while (i < n) {
    const uint8_t b = static_cast<uint8_t>(utf8[i]);
    int extra;
    char32_t cp;
    char32_t min;
    if (b < 0x80) {
      out += static_cast<wchar_t>(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      appendCodePoint(out, kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<uint8_t>(utf8[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<uint8_t>(utf8[j]) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, which is below min 0x800), values past
    // U+10FFFF, and encoded surrogates.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      appendCodePoint(out, kReplacement);
      // When a continuation byte is missing, decoding resumes at the offending byte so that a lead
      // byte there is not lost. Example: E2 82 41 stops with j at the 41, which gives one U+FFFD
      // followed by 'A'.
      i = ok ? j : (j > i + 1 ? j : i + 1);
      continue;
    }
    appendCodePoint(out, cp);
    i = j;
  }
  return out;
}

std::string utf16ToUtf8(const std::wstring& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = static_cast<char32_t>(utf16[i]);
    // Where wchar_t is 2 bytes, only its low 16 bits count.
    if (sizeof(wchar_t) == 2) cp &= 0xFFFF;
    // A high surrogate followed by a low one joins with it into one code point, and the low unit
    // is skipped. A high surrogate without a low one after it becomes U+FFFD, and the next unit is
    // read on its own.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size()) {
      char32_t low = static_cast<char32_t>(utf16[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        cp = kReplacement;
      }
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    // Only reachable where wchar_t is 4 bytes wide.
    if (cp > 0x10FFFF) cp = kReplacement;
    appendUtf8(out, cp);
  }
  return out;
}

}  // namespace text
