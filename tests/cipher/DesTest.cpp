/*
 * Tests the single-block DES functions, the padded CBC routine desCrypt, and the DesCipher holder
 * of key, vector and input copy. Block tests run each key and plaintext through scheduleKey,
 * encryptBlock and decryptBlock. The desCrypt tests check how much padding is added, how a final
 * byte is read back as padding, which arguments are refused, and how the key text is cut or
 * zero-filled to eight bytes. Hex helpers turn text into bytes and bytes into text for the
 * comparisons.
 */
#include "core/portable/Des.h"
#include "core/portable/DesCbc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace core;

namespace {

std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  // Reads two digits at a time; an odd trailing digit is skipped because the loop needs both i and
  // i+1 in range.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string toHex(const uint8_t* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < n; ++i) {
    // High nibble first and in lowercase, so results compare directly with the lowercase tables.
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

struct BlockCase {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Published single-DES known answers (NBS/NIST validation sets and the standard's
// worked examples).
const BlockCase KNOWN_BLOCKS[] = {
    {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
    {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
    {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
    {"8001010101010101", "0000000000000000", "95a8d72813daa94d"},
    {"7ca110454a1a6e57", "01a1d6d039776742", "690f5b0d9a26939b"},
    {"0000000000000000", "0000000000000000", "8ca64de9c1b123a7"},
};

TEST(Des, BlockKnownAnswersBothWays) {
  for (const BlockCase& c : KNOWN_BLOCKS) {
    const std::vector<uint8_t> key = fromHex(c.key), plain = fromHex(c.plain);
    const core::KeySchedule schedule = core::scheduleKey(key.data());
    uint8_t out[8], back[8];
    core::encryptBlock(schedule, plain.data(), out);
    EXPECT_EQ(toHex(out, 8), c.cipher) << c.key;
    core::decryptBlock(schedule, out, back);
    EXPECT_EQ(toHex(back, 8), c.plain) << c.key;
  }
}

TEST(Des, ParityBitsOfTheKeyAreIgnored) {
  const std::vector<uint8_t> key = fromHex("0123456789abcdef");
  std::vector<uint8_t> flipped = key;
  // XOR with 1 flips only the lowest bit of each key byte, which is the DES parity bit, so equal
  // ciphertexts show that the schedule does not use it.
  for (uint8_t& b : flipped) b ^= 1;
  const uint8_t plain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t a[8], b[8];
  core::encryptBlock(core::scheduleKey(key.data()), plain, a);
  core::encryptBlock(core::scheduleKey(flipped.data()), plain, b);
  EXPECT_EQ(toHex(a, 8), toHex(b, 8));
}

// The packed settings key over a JSON text, as openssl's des-cbc gives it with the key
// bytes as key and vector.
TEST(DesCrypt, MatchesAnIndependentCbcImplementation) {
  const std::string plain = "{\"version\":3,\"timeout\":5000,\"urls\":[\"http://127.0.0.1:8080/api\"]}";
  const std::string expected =
      "2046a24a9cfdeabd506400d968d350282c5ce6cee1e75ddf6c7fdc3ebfacad76e57526d40078120408e83d"
      "455a73fccc1d6e35d5a9293d666beea61eda49d4fdd5d4ef071d093cf9";
  std::vector<uint8_t> buffer(plain.begin(), plain.end());
  // desCrypt runs in place and its output grows by the padding, so eight spare bytes follow the
  // text; the 65-character text pads to 72 bytes.
  buffer.resize(plain.size() + 8);
  const int32_t n = desCrypt(buffer.data(), buffer.data(), static_cast<int32_t>(plain.size()),
                             "KP3R7MQ2", false);
  ASSERT_EQ(n, 72);
  EXPECT_EQ(toHex(buffer.data(), 72), expected);
  const int32_t back = desCrypt(buffer.data(), buffer.data(), n, "KP3R7MQ2", true);
  ASSERT_EQ(back, static_cast<int32_t>(plain.size()));
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + back), plain);
}

TEST(DesCrypt, PaddingAddsOneToEightBytes) {
  for (int32_t length = 0; length <= 24; ++length) {
    std::vector<uint8_t> buffer(static_cast<size_t>(length) + 8, 0x5a);
    const int32_t n = desCrypt(buffer.data(), buffer.data(), length, "key", false);
    // A whole block is added even when the length is a multiple of eight: 7 gives 8, 8 gives 16,
    // and 24 gives 32.
    EXPECT_EQ(n, length / 8 * 8 + 8) << length;
    EXPECT_EQ(desCrypt(buffer.data(), buffer.data(), n, "key", true), length);
  }
}

// Builds the CBC cipher of whole plain blocks without padding.
std::vector<uint8_t> cbcWithoutPadding(const std::vector<uint8_t>& plain, const char* key) {
  uint8_t k[8] = {};
  // The key text is zero-filled or cut to eight bytes, and those bytes also seed the chain, which
  // matches the key and vector handling the tests below expect from desCrypt.
  for (size_t i = 0; i < 8 && key[i]; ++i) k[i] = static_cast<uint8_t>(key[i]);
  const core::KeySchedule schedule = core::scheduleKey(k);
  std::vector<uint8_t> out(plain.size());
  uint8_t chain[8];
  std::memcpy(chain, k, 8);
  for (size_t at = 0; at < plain.size(); at += 8) {
    uint8_t block[8];
    for (int i = 0; i < 8; ++i) block[i] = plain[at + i] ^ chain[i];
    core::encryptBlock(schedule, block, &out[at]);
    std::memcpy(chain, &out[at], 8);
  }
  return out;
}

TEST(DesCrypt, LastByteOutsideOneToEightKeepsTheWholeText) {
  struct Case {
    uint8_t last;
    int32_t expected;
  };
  // A last byte from 1 to 8 is read as padding and that many bytes are dropped, so 1 leaves 15 and
  // 8 leaves 8; 0, 9 and 0xff are not padding, so all 16 bytes are kept.
  const Case cases[] = {{0, 16}, {9, 16}, {0xff, 16}, {1, 15}, {8, 8}};
  for (const Case& c : cases) {
    std::vector<uint8_t> plain(16, 0x41);
    plain[15] = c.last;
    std::vector<uint8_t> cipher = cbcWithoutPadding(plain, "%&q7t2wx");
    std::vector<uint8_t> out(16);
    EXPECT_EQ(desCrypt(cipher.data(), out.data(), 16, "%&q7t2wx", true), c.expected) << int(c.last);
    EXPECT_EQ(std::memcmp(out.data(), plain.data(), static_cast<size_t>(c.expected)), 0);
  }
}

TEST(DesCrypt, DecipherIgnoresATrailingPartialBlock) {
  std::vector<uint8_t> plain(8, 0x42);
  plain[7] = 3;
  std::vector<uint8_t> cipher = cbcWithoutPadding(plain, "k");
  cipher.push_back(0x99);
  cipher.push_back(0x77);
  std::vector<uint8_t> out(10);
  // Only the one whole block is deciphered; its last byte, 3, counts as padding, so 8 - 3 = 5
  // bytes remain and the two extra bytes are ignored.
  EXPECT_EQ(desCrypt(cipher.data(), out.data(), 10, "k", true), 5);
}

// An input without one whole block used to read the byte before the output and return
// a negative length.
TEST(DesCrypt, RefusesInputsWithoutAWholeBlockAndBadArguments) {
  uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int32_t length = 0; length < 8; ++length) {
    uint8_t out[16];
    // The 0xee fill lets the loop below show that a refused call wrote nothing.
    std::memset(out, 0xee, sizeof out);
    EXPECT_EQ(desCrypt(source, out, length, "key", true), -1) << length;
    for (uint8_t b : out) EXPECT_EQ(b, 0xee);
  }
  uint8_t out[16];
  EXPECT_EQ(desCrypt(source, out, -1, "key", false), -1);
  EXPECT_EQ(desCrypt(source, out, -8, "key", true), -1);
  EXPECT_EQ(desCrypt(nullptr, out, 8, "key", true), -1);
  EXPECT_EQ(desCrypt(source, nullptr, 8, "key", false), -1);
}

TEST(DesCrypt, ShortKeyIsFilledWithZeroBytesAndLongKeyCut) {
  const uint8_t plain[3] = {'a', 'b', 'c'};
  uint8_t a[16], b[16], c[16], d[16];
  ASSERT_EQ(desCrypt(plain, a, 3, "ab", false), 8);
  ASSERT_EQ(desCrypt(plain, b, 3, "ab\0\0\0\0\0\0", false), 8);
  ASSERT_EQ(desCrypt(plain, c, 3, "12345678", false), 8);
  ASSERT_EQ(desCrypt(plain, d, 3, "12345678tail", false), 8);
  // "ab" and "ab" followed by six NULs encrypt alike, and so do keys that differ only after their
  // eighth character; three plain bytes become one 8-byte block.
  EXPECT_EQ(toHex(a, 8), toHex(b, 8));
  EXPECT_EQ(toHex(c, 8), toHex(d, 8));
  EXPECT_NE(toHex(a, 8), toHex(c, 8));
}

TEST(DesCipher, KeepsAtMostNineKeyCharactersAndACopyOfTheInput) {
  DesCipher cipher;
  cipher.setKey("0123456789abc", "iv");
  EXPECT_STREQ(cipher.key(), "012345678");
  EXPECT_STREQ(cipher.vector(), "iv");
  uint8_t bytes[4] = {9, 8, 7, 6};
  cipher.setInput(bytes, 4);
  bytes[0] = 0;
  EXPECT_EQ(cipher.inputLength(), 4);
  EXPECT_EQ(cipher.input()[0], 9);
  // The stored copy is followed by INPUT_TAIL_BYTES zero bytes, and changing the caller's array
  // after setInput leaves the copy as it was.
  for (size_t i = 4; i < 4 + DesCipher::INPUT_TAIL_BYTES; ++i) EXPECT_EQ(cipher.input()[i], 0);
  cipher.freeInput();
  EXPECT_EQ(cipher.inputLength(), 0);
}

}  // namespace
