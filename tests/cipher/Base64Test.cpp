/*
 * Tests the core Base64 encoder and decoder against fixed vectors and against
 * CryptStringToBinaryA. The encode helper takes a string. The decode helper returns success, the
 * decoded bytes and the reported length. The last test gives the same fixed and random texts to
 * both decoders and requires equal success and, on success, equal length and bytes.
 */
#include "core/portable/Base64.h"

#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace core;

namespace {

std::string encode(const std::string& s) {
  return base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

struct Decoded {
  bool ok;
  std::string bytes;
  size_t length;
};

Decoded decode(const std::string& text, size_t capacity = 64) {
  // The buffer is one byte longer than the capacity that base64Decode is told about; on failure
  // the bytes are dropped and only ok and n are kept.
  std::vector<uint8_t> out(capacity + 1, 0xcc);
  size_t n = 0;
  const bool ok = base64Decode(text.data(), text.size(), out.data(), capacity, n);
  return {ok, ok ? std::string(out.begin(), out.begin() + n) : std::string(), n};
}

TEST(Base64, EncodesTheStandardVectors) {
  using namespace std::string_literals;
  const std::pair<std::string, const char*> cases[] = {
      {""s, ""},         {"f"s, "Zg=="},         {"fo"s, "Zm8="},      {"foo"s, "Zm9v"},
      {"foob"s, "Zm9vYg=="}, {"fooba"s, "Zm9vYmE="}, {"foobar"s, "Zm9vYmFy"},
      {"\xff\xfe\x00"s, "//4A"}};
  for (const auto& c : cases) EXPECT_EQ(encode(c.first), c.second);
}

TEST(Base64, DecodesWithThePlatformDecodersRules) {
  struct Case {
    const char* text;
    bool ok;
    const char* bytes;
  };
  const Case cases[] = {
      {"Zm9vYmFy", true, "foobar"},
      {"Zm9vYg==", true, "foob"},
      {"Zm9vYg", true, "foob"},           // padding may be left out
      {"Zm9v\r\nYmFy", true, "foobar"},   // blanks are skipped
      {" Zm 9v\t", true, "foo"},
      {"Zm9v=garbage!", true, "foo"},     // "=" after a whole group ends the text
      {"Zg==Zm9v", true, "f"},
      {"Zg=", false, ""},                 // padding leaves the group incomplete
      {"Zg=v", false, ""},                // data after padding
      {"Zm9v*", false, ""},               // outside the alphabet
      {"Zm9v-_", false, ""},              // the URL-safe alphabet is not Base64 here
      {"", true, ""},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.text);
    EXPECT_EQ(d.ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d.bytes, c.bytes) << c.text;
    }
  }
  // A lone last character still counts one byte.
  EXPECT_EQ(decode("Zm9vY").length, 4u);
}

TEST(Base64, FailsWhenTheOutputDoesNotFitAndMayDecodeInPlace) {
  // "Zm9vYmFy" decodes to six bytes, so a capacity of 5 fails and a capacity of 6 just fits.
  EXPECT_FALSE(decode("Zm9vYmFy", 5).ok);
  EXPECT_TRUE(decode("Zm9vYmFy", 6).ok);

  // Decoding in place works because each group of four characters yields at most three bytes, so
  // the writes stay behind the reads: twelve characters give nine bytes.
  std::string text = "Zm9vYmFyYmF6";
  size_t n = 0;
  ASSERT_TRUE(base64Decode(text.data(), text.size(), reinterpret_cast<uint8_t*>(&text[0]),
                           text.size(), n));
  EXPECT_EQ(text.substr(0, n), "foobarbaz");
}

// The decoder must give the same success and length as CryptStringToBinaryA, which the
// cipher's length checks were made for.
TEST(Base64, AgreesWithCryptStringToBinaryOnLengthAndSuccess) {
  std::vector<std::string> texts = {"Zm9vYmFy", "Zm9vYg==", "Zm9vYg", "Zm9vY", "Zm9v=xx",
                                    "Zg==Zm9v", "Zg=",      "Zg=v",   "Zm9v*", " Zm 9v\t",
                                    "Zm9v\r\nYmFy", "====",  "=",      "A",     "AB==",
                                    "QUJD=QUJD", "QU=J", "QU==QQ==", "Q===", "=QUJD", "QUI==",
                                    "\r\nQUJD\r\n", std::string("QUJD\0", 5), "-_-_", "QUJD\v"};
  // The fixed seed gives the same 400 texts on every run; the pool mixes alphabet letters,
  // padding, blanks and characters outside the alphabet.
  std::mt19937 random(7);
  const char pool[] = "ABCXYZabcxyz0189+/= \r\n*-";
  for (int i = 0; i < 400; ++i) {
    std::string t(random() % 13 + 1, 'A');
    for (char& c : t) c = pool[random() % (sizeof pool - 1)];
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    // Both decoders get 256 bytes of room, far more than any text here can decode to, so a failure
    // never comes from lack of space.
    DWORD platformLength = 256;
    BYTE platformOut[256];
    const bool platformOk =
        CryptStringToBinaryA(t.data(), static_cast<DWORD>(t.size()), CRYPT_STRING_BASE64,
                             platformOut, &platformLength, nullptr, nullptr) != FALSE;
    const Decoded ours = decode(t, 256);
    EXPECT_EQ(ours.ok, platformOk) << '"' << t << '"';
    if (platformOk && ours.ok) {
      EXPECT_EQ(ours.length, platformLength) << '"' << t << '"';
      EXPECT_EQ(ours.bytes, std::string(platformOut, platformOut + platformLength)) << '"' << t << '"';
    }
  }
}

}  // namespace
