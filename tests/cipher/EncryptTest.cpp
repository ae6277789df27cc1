/*
 * Tests encryptText and decryptText, which work in place on a caller's buffer, and
 * cipherTextLength, which gives the size of the result. By the length formula, the result is the
 * padded DES output encoded as Base64 twice. The encrypt helper sizes its buffer from that formula
 * plus one for the NUL. The decrypt helper requires that a refused call zeroes the output length
 * and leaves the input text unchanged.
 */
#include "core/Encrypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace core;

namespace {

using namespace std::string_literals;

// Enciphers plain in a buffer of exactly the size the formula asks for.
std::string encrypt(const std::string& plain) {
  // The 0x7f fill means the check below only passes if encryptText itself wrote the NUL right
  // after the cipher text.
  std::vector<char> buffer(cipherTextLength(plain.size()) + 1, '\x7f');
  std::memcpy(buffer.data(), plain.data(), plain.size());
  uint32_t out = 0;
  EXPECT_TRUE(encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                          static_cast<uint32_t>(plain.size()), out));
  EXPECT_EQ(buffer[out], '\0');
  return std::string(buffer.data(), out);
}

bool decrypt(const std::string& cipher, std::string& plain) {
  std::vector<char> buffer(cipher.begin(), cipher.end());
  buffer.push_back('\0');
  // Because out starts at 99, the check that a refused call sets it to 0 cannot pass by chance.
  uint32_t out = 99;
  const bool ok = decryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                              static_cast<int32_t>(cipher.size()), out);
  if (ok) {
    EXPECT_EQ(buffer[out], '\0');
    plain.assign(buffer.data(), out);
  } else {
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(std::string(buffer.data(), cipher.size()), cipher) << "buffer touched";
  }
  return ok;
}

// The shipped service key "%&q7t2wx"; answers made with openssl's des-cbc (key and
// vector 2526713774327778) piped through base64 twice.
TEST(TextCipher, KnownAnswersOfAnIndependentImplementation) {
  const std::pair<std::string, const char*> cases[] = {
      {""s, "MG1kcVV3U0tHUFU9"},
      {"hello"s, "c2VSRnpmQ0U0bWM9"},
      {"12345678"s, "eHV4MmY2bGhPenZ5VlRBVHhIQ3AyQT09"},
      {"{\"action\":\"LOGIN\",\"username\":\"user01\",\"password\":\"secret\"}"s,
       "ZXV3NnJnYjR2VUFEMFlXTXNodkZIZWxjM0VqcTJLaFBoOVJSMXV6Vkl0OU1QQUlsQzBvdG5GaGMxUlFRWmNwV0tV"
       "T0RieGZQWHRDRXROSWJvQWsrbVE9PQ=="},
      {"a\0b\0c"s, "NllhY2FLMzMrSHM9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encrypt(c.first), c.second);
    std::string plain;
    ASSERT_TRUE(decrypt(c.second, plain));
    EXPECT_EQ(plain, c.first);
  }
}

TEST(TextCipher, RoundTripsEveryLengthUpTo64WithTheFormulaLength) {
  for (size_t length = 0; length <= 64; ++length) {
    std::string plain(length, '\0');
    for (size_t i = 0; i < length; ++i) plain[i] = static_cast<char>(i * 37 + 1);
    const std::string cipher = encrypt(plain);
    // For a length of 10: p = 16 padded bytes, b1 = 24 characters after the first encoding, and b2
    // = 32 after the second.
    const size_t p = length / 8 * 8 + 8, b1 = (p + 2) / 3 * 4, b2 = (b1 + 2) / 3 * 4;
    EXPECT_EQ(cipher.size(), b2) << length;
    std::string back;
    ASSERT_TRUE(decrypt(cipher, back)) << length;
    EXPECT_EQ(back, plain) << length;
  }
}

TEST(TextCipher, CipherLengthsOfTheFormula) {
  // 47 bytes pad to 48, which encode to 64 and then to 88 characters; 48 bytes pad to 56, which
  // give 76 and then 104.
  const std::pair<uint64_t, uint64_t> cases[] = {{0, 16}, {8, 32}, {47, 88}, {48, 104}};
  for (const auto& c : cases) EXPECT_EQ(cipherTextLength(c.first), c.second) << c.first;
}

TEST(TextCipher, EncryptNeedsRoomForTheCipherTextAndItsNul) {
  const std::string plain = "0123456789";  // B2 = 32
  // The 32 cipher characters plus the NUL need 33, so every smaller size must fail and leave all
  // 40 bytes as they were.
  for (uint32_t size : {33u, 32u, 31u, 11u, 0u}) {
    std::vector<char> buffer(40, '#');
    std::memcpy(buffer.data(), plain.data(), plain.size());
    const std::vector<char> before = buffer;
    uint32_t out = 77;
    const bool ok = encryptText(buffer.data(), size, 10, out);
    if (size >= 33) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(out, 32u);
      EXPECT_EQ(buffer[33], '#');  // nothing written past B2 + 1
    } else {
      EXPECT_FALSE(ok) << size;
      EXPECT_EQ(out, 0u);
      EXPECT_EQ(buffer, before) << size;
    }
  }
}

TEST(TextCipher, DecryptRefusesBadLengthsWithoutTouchingTheBuffer) {
  const char* cases[] = {
      "abcde",             // not a multiple of 4 characters
      "QUJD",              // first decoding gives 3 bytes
      "UVVKRA==",          // first gives "QUJD", the second 3 bytes, not whole blocks
      // first gives "QUJDREVGR0hJSktM", the second 12 bytes: one block and a part
      "UVVKRFJFVkdSMGhKU2t0TQ==",
      "@@@@",              // does not decode at all
      "UVVKRA=!",          // nor this
      "",                  // empty: nothing to decipher
  };
  for (const char* c : cases) {
    std::string plain;
    EXPECT_FALSE(decrypt(c, plain)) << c;
  }
}

TEST(TextCipher, DecryptOfEmptyOrNegativeLengthLeavesTheBuffer) {
  char buffer[8] = "ABCDEFG";
  uint32_t out = 5;
  // Zero and negative lengths are refused, out becomes 0, and the text stays intact.
  EXPECT_FALSE(decryptText(buffer, sizeof buffer, 0, out));
  EXPECT_EQ(out, 0u);
  EXPECT_FALSE(decryptText(buffer, sizeof buffer, -4, out));
  EXPECT_STREQ(buffer, "ABCDEFG");
  // A length that leaves no room for the NUL is refused too.
  char full[4] = {'Q', 'U', 'J', 'D'};
  EXPECT_FALSE(decryptText(full, sizeof full, 4, out));
}

// Eight threads each run fifty encrypt-and-decrypt round trips on their own buffers; any state
// inside the cipher that mixed calls between threads would show up as a short count.
TEST(TextCipher, ParallelThreadsGiveTheSameResults) {
  const std::string plain = "{\"sessionid\":\"abc\",\"uid\":\"42\",\"pad\":\"xxxxxxxxxxxxxxxxxxxxxxxx\"}";
  const std::string expected = encrypt(plain);
  std::vector<int> good(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        std::vector<char> buffer(expected.size() + 1);
        std::memcpy(buffer.data(), plain.data(), plain.size());
        uint32_t out = 0;
        if (!encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                         static_cast<uint32_t>(plain.size()), out))
          return;
        // On its first mismatch a thread stops instead of failing inside the thread; the count
        // check after the joins then reports it.
        if (std::string(buffer.data(), out) != expected) return;
        if (!decryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                         static_cast<int32_t>(out), out))
          return;
        if (std::string(buffer.data(), out) != plain) return;
        ++good[t];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(good[t], 50) << "thread " << t;
}

}  // namespace
