#pragma once
// Standard Base64 with padding, to build service-shaped replies in tests.
#include <string>

inline std::string base64ForTests(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += digits[(group >> 18) & 63];
    text += digits[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return text;
}

// What the service cipher's output looks like: cipher bytes, Base64 twice.
inline std::string serviceShapedReply(size_t cipherBytes) {
  std::string cipher(cipherBytes, '\0');
  for (size_t i = 0; i < cipherBytes; ++i) cipher[i] = static_cast<char>(i * 37 + 11);
  return base64ForTests(base64ForTests(cipher));
}
