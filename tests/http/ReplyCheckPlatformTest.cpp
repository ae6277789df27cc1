// The reply check's Base64 decoding must give what the platform decoder gives.
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Net/portable/ReplyCheck.h"

namespace {

// Runs CryptStringToBinaryA twice: the first call, with a null buffer, reports the size needed;
// the second fills the buffer and sets length to the bytes actually written.
bool platformDecode(const std::string& text, std::string* out) {
  DWORD length = 0;
  const DWORD n = static_cast<DWORD>(text.size());
  const DWORD form = CRYPT_STRING_BASE64;
  if (!CryptStringToBinaryA(text.data(), n, form, nullptr, &length, nullptr, nullptr)) return false;
  std::vector<BYTE> bytes(length + 1);
  if (!CryptStringToBinaryA(text.data(), n, form, bytes.data(), &length, nullptr, nullptr))
    return false;
  out->assign(reinterpret_cast<const char*>(bytes.data()), length);
  return true;
}

// Each text is decoded both ways. The check must succeed exactly when the platform does and then
// give the same bytes. The texts cover inner padding, blanks and line breaks, the URL-safe
// alphabet, a trailing NUL and a vertical tab.
TEST(ReplyCheckPlatform, DecodesAsCryptStringToBinary) {
  const std::string texts[] = {
      "QUJD", "QUI=", "QQ==", "QUI", "QQ", "Q", "QUJDRA", "Zm9vYmFy", "Zm9vYmE=", "Zm9vYg==",
      "QUJD=", "QUJD====", "QUJD=QUJD", "QU=J", "QU==QQ==", "Q===", "=QUJD", "QUI==",
      " Q U J D ", "QUJD\r\n", "QU\tJD", "\r\nQUJD\r\n", "QUJ*", std::string("QUJD\0", 5),
      "-_-_", "QUJD!", "////", "++++", "QUJD\v",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::string expected;
    std::string decoded;
    const bool platform = platformDecode(text, &expected);
    ASSERT_EQ(replyCheckBase64Decode(text.data(), text.size(), &decoded), platform);
    if (platform) {
      EXPECT_EQ(decoded, expected);
    }
  }
}

}  // namespace
