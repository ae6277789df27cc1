/*
 * Encodes bytes as padded Base64 and decodes in two passes. measure validates the text, counts the
 * output bytes and finds where decoding stops. base64Decode then writes each byte as soon as its
 * characters arrive, so the output never runs ahead of the input.
 */
#include "core/portable/Base64.h"

namespace core {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Negative, so they never collide with the digit values 0 to 63.
enum : int { BLANK = -1, PADDING = -2, INVALID = -3 };

int decodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return PADDING;
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return BLANK;
  return INVALID;
}

// First pass: checks the text and counts its bytes. Characters of a group of four give
// bytes after the first, third and fourth ("1-23"), so a lone last character counts.
// end receives the index where decoding stops.
bool measure(const char* text, size_t length, size_t& bytes, size_t& end) {
  size_t valid = 0;
  bool padded = false;
  bytes = 0;
  end = length;
  for (size_t i = 0; i < length; ++i) {
    const int d = decodeChar(text[i]);
    if (d == INVALID) return false;
    if (d == BLANK) continue;
    if (padded && d != PADDING) return false;
    // "=" at the start of a group ends the text there, and nothing after it is checked.
    if (d == PADDING && valid % 4 == 0) {
      end = i;
      break;
    }
    ++valid;
    // Padding fills out its group. For "QQ==", valid reaches 4 on the second "=", end becomes 3
    // and bytes stays 1.
    if (d == PADDING) {
      padded = true;
      if (valid % 4 == 0) {
        end = i;
        break;
      }
      continue;
    }
    // Per group of four the counts are 1, 0, 1, 1, giving 3 bytes; a lone last character still
    // counts as 1.
    if (valid % 4 != 2) ++bytes;
  }
  // Padding that leaves its group short fails: "QQ=" ends with valid 3.
  return !(padded && valid % 4 != 0);
}

}  // namespace

std::string base64Encode(const uint8_t* bytes, size_t length) {
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += ALPHABET[v >> 18];
    out += ALPHABET[(v >> 12) & 63];
    out += ALPHABET[(v >> 6) & 63];
    out += ALPHABET[v & 63];
  }
  if (length - i == 1) {
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out += ALPHABET[v >> 18];
    out += ALPHABET[(v >> 12) & 63];
    out += "==";
  } else if (length - i == 2) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += ALPHABET[v >> 18];
    out += ALPHABET[(v >> 12) & 63];
    out += ALPHABET[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

bool base64Decode(const char* text, size_t length, uint8_t* out, size_t capacity,
                  size_t& outLength) {
  size_t end = 0;
  if (!measure(text, length, outLength, end)) return false;
  // Checked before any write, so out is never written past capacity.
  if (outLength > capacity) return false;
  // Second pass over a checked text: only alphabet characters and blanks before end.
  size_t valid = 0;
  size_t written = 0;
  uint8_t group[4] = {};
  for (size_t i = 0; i < end; ++i) {
    const int d = decodeChar(text[i]);
    if (d == BLANK) continue;
    // The first "=" before end stops the data; measure has already checked what follows it.
    if (d == PADDING) break;
    group[valid % 4] = static_cast<uint8_t>(d);
    ++valid;
    switch (valid % 4) {
      case 1:
        // Starts a new byte with the character's six bits at the top; the next character fills in
        // the low two bits.
        out[written++] = static_cast<uint8_t>(group[0] << 2);
        break;
      case 2:
        // Completes the byte begun by the previous character: for "QQ", 16 << 2 | 16 >> 4 gives
        // 65.
        out[written - 1] = static_cast<uint8_t>((group[0] << 2) | (group[1] >> 4));
        break;
      case 3:
        out[written++] = static_cast<uint8_t>((group[1] << 4) | (group[2] >> 2));
        break;
      default:
        out[written++] = static_cast<uint8_t>((group[2] << 6) | group[3]);
        break;
    }
  }
  return true;
}

}  // namespace core
