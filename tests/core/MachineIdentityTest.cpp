/*
 * Checks the MD5 helper against fixed digests, and the machine identity built on it. base::md5Hex
 * must hash raw bytes, including empty, embedded-zero and million-byte input, and must hash wide
 * text as its UTF-16LE bytes. machineCodeOfMac must map a given address text to a fixed digest.
 * fillMachineIdentity must leave AppState with a 32-character lowercase code that agrees with the
 * address it found.
 */
#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "core/AppState.h"
#include "core/MachineProbe.h"
#include "base/Md5.h"

using namespace core;

namespace {

// Expected digests computed independently (Python's hashlib).
TEST(Md5Hex, MatchesKnownDigests) {
  struct Case {
    std::string bytes;
    const wchar_t* digest;
  };
  const Case cases[] = {
      {"", L"d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", L"900150983cd24fb0d6963f7d28e17f72"},
      {std::string("a\0b", 3), L"70350f6027bce3713f6b76473084309b"},
      {std::string(1000000, 'a'), L"7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const Case& c : cases) {
    // out starts non-empty, so the test shows that md5Hex replaces its contents rather than
    // appending.
    std::wstring out = L"untouched";
    ASSERT_TRUE(base::md5Hex(c.bytes.data(), c.bytes.size(), out));
    EXPECT_EQ(out, c.digest) << c.bytes.size() << " bytes";
  }
}

TEST(Md5Hex, HashesWideTextAsUtf16LeBytes) {
  std::wstring text = L"abc";
  std::wstring out;
  // The byte count is characters times sizeof(wchar_t), so "abc" is 6 bytes here.
  ASSERT_TRUE(base::md5Hex(text.data(), text.size() * sizeof(wchar_t), out));
  EXPECT_EQ(out, L"ce1473cf80c6b3fda8e3dfc006adc315");
}

TEST(MachineCode, IsMd5OfTheAddressWithLineFeedAndDrelkInUtf16Le) {
  EXPECT_EQ(machineCodeOfMac(L"00-1A-2B-3C-4D-5E"), L"9acce432b241dd6104853d865f1b325d");
  EXPECT_EQ(machineCodeOfMac(L"52-54-00-12-34-56"), L"b718f65d43911e8ba7effefda8b6f59e");
}

bool isLowerHex(const std::wstring& text) {
  for (wchar_t c : text)
    if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
  return true;
}

bool isMacText(const std::wstring& text) {
  // 17 is six two-digit groups plus five dashes; every third position (i % 3 == 2) must be a dash,
  // and the rest uppercase hex.
  if (text.size() != 17) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    bool ok = (i % 3 == 2) ? c == L'-' : ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'));
    if (!ok) return false;
  }
  return true;
}

TEST(MachineProbe, GivesAConsistentIdentityOfThisMachine) {
  AppState state;
  fillMachineIdentity(state);
  std::wstring code = state.getMachineCode();
  std::wstring mac = state.getMac();
  EXPECT_EQ(code.size(), 32u);
  EXPECT_TRUE(isLowerHex(code)) << code.c_str();
  // An empty or all-zero address skips the check of the code against it.
  if (!mac.empty()) {
    EXPECT_TRUE(isMacText(mac)) << mac.c_str();
    if (mac != L"00-00-00-00-00-00") {
      EXPECT_EQ(code, machineCodeOfMac(mac));
    }
  }
  // Only the low 16 bits of the OS version word must be nonzero.
  EXPECT_NE(state.getOsVersion() & 0xFFFF, 0u);
  EXPECT_FALSE(state.getOsName().empty());
}

}  // namespace
