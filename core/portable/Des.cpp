/*
 * Single DES on 8-byte blocks, built from the standard's tables. scheduleKey turns an 8-byte key
 * into sixteen subkeys of eight 6-bit groups. encryptBlock and decryptBlock run the same sixteen
 * Feistel rounds, and decryption takes the subkeys in reverse order. The initial and final
 * permutations, and the S-box step merged with P, are folded at compile time into lookup tables. A
 * permutation then costs eight byte lookups, and a round eight table lookups.
 */
#include "core/portable/Des.h"

#include <array>

namespace core {

namespace {

// The standard's tables. Bits are numbered from 1, bit 1 being the most significant
// bit of the first byte.
constexpr uint8_t INITIAL_PERMUTATION[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr uint8_t P_PERMUTATION[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                       26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                       3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

constexpr uint8_t PERMUTED_CHOICE_1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr uint8_t PERMUTED_CHOICE_2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left rotations of the two 28-bit key halves per round. They sum to 28, so after round 16 both
// halves are back where they started.
constexpr uint8_t KEY_SHIFTS[DES_ROUNDS] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr uint8_t S_BOXES[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Bit n (from 1) of a value of width bits.
constexpr uint64_t bitAt(int n, int width) { return uint64_t{1} << (width - n); }

// S-box i merged with P: the round function's share of group i, for each 6-bit input.
using SpTables = std::array<std::array<uint32_t, 64>, 8>;
constexpr SpTables makeSpTables() {
  SpTables sp{};
  for (int box = 0; box < 8; ++box) {
    for (int in = 0; in < 64; ++in) {
      // The outer bits of the 6-bit input pick the row and the middle four pick the column: in =
      // 33 (100001) gives row 3, column 0.
      int row = ((in >> 4) & 2) | (in & 1);
      int column = (in >> 1) & 15;
      // Box i's 4-bit output occupies bits 4i+1 to 4i+4 of the 32-bit word, so box 0 is shifted
      // into the top nibble.
      uint32_t placed = uint32_t{S_BOXES[box][row][column]} << (28 - 4 * box);
      uint32_t permuted = 0;
      for (int n = 1; n <= 32; ++n)
        if (placed & bitAt(P_PERMUTATION[n - 1], 32)) permuted |= static_cast<uint32_t>(bitAt(n, 32));
      sp[box][in] = permuted;
    }
  }
  return sp;
}

// A 64-bit permutation split by input byte: the result for each byte position and value.
using ByteTables = std::array<std::array<uint64_t, 256>, 8>;
constexpr ByteTables makeByteTables(bool inverse) {
  // source[n - 1]: the input bit that output bit n takes.
  uint8_t source[64] = {};
  for (int n = 1; n <= 64; ++n) {
    // The final permutation is the inverse of the initial one: output bit INITIAL_PERMUTATION[n-1]
    // takes input bit n, so index and value swap.
    if (inverse)
      source[INITIAL_PERMUTATION[n - 1] - 1] = static_cast<uint8_t>(n);
    else
      source[n - 1] = INITIAL_PERMUTATION[n - 1];
  }
  ByteTables tables{};
  for (int n = 1; n <= 64; ++n) {
    int from = source[n - 1];
    // Bits 1 to 8 are byte 0, with masks 0x80 down to 0x01; for example, bit 58 is in byte 7 under
    // mask 0x40.
    int byte = (from - 1) / 8;
    uint8_t mask = static_cast<uint8_t>(0x80 >> ((from - 1) % 8));
    for (int value = 0; value < 256; ++value)
      if (value & mask) tables[byte][value] |= bitAt(n, 64);
  }
  return tables;
}

// Built during compilation as constexpr, so the tables cost no start-up work.
constexpr SpTables SP = makeSpTables();
constexpr ByteTables IP_TABLES = makeByteTables(false);
constexpr ByteTables FP_TABLES = makeByteTables(true);

uint64_t permute(const ByteTables& tables, uint64_t block) {
  uint64_t out = 0;
  // Byte 0 is the block's most significant byte, matching loadBlock.
  for (int byte = 0; byte < 8; ++byte) out |= tables[byte][(block >> (56 - 8 * byte)) & 0xff];
  return out;
}

// n runs 5, 9, ..., 29, then 1, so it is never 0 and neither shift reaches 32.
uint32_t rotateLeft(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

uint32_t roundFunction(uint32_t right, const uint8_t subkey[8]) {
  // Group i of the expansion E is the 6 bits that end at bit 4i+5 (wrapping round).
  uint32_t out = 0;
  for (int box = 0; box < 8; ++box)
    out |= SP[box][(rotateLeft(right, (4 * box + 5) & 31) & 0x3f) ^ subkey[box]];
  return out;
}

uint64_t loadBlock(const uint8_t* bytes) {
  uint64_t v = 0;
  // The first byte becomes the top eight bits, so bit 1 is the most significant bit of the first
  // byte.
  for (size_t i = 0; i < DES_BLOCK_BYTES; ++i) v = (v << 8) | bytes[i];
  return v;
}

void storeBlock(uint64_t v, uint8_t* bytes) {
  for (size_t i = DES_BLOCK_BYTES; i-- > 0; v >>= 8) bytes[i] = static_cast<uint8_t>(v);
}

void cryptBlock(const KeySchedule& schedule, bool decrypt, const uint8_t* in, uint8_t* out) {
  uint64_t block = permute(IP_TABLES, loadBlock(in));
  uint32_t left = static_cast<uint32_t>(block >> 32);
  uint32_t right = static_cast<uint32_t>(block);
  for (int round = 0; round < DES_ROUNDS; ++round) {
    // Decryption is these same rounds with the subkeys taken from 15 down to 0, which undoes the
    // Feistel network.
    const uint8_t* subkey = schedule.subkeys[decrypt ? DES_ROUNDS - 1 - round : round];
    // L_i = R_(i-1) and R_i = L_(i-1) XOR f(R_(i-1), K_i).
    uint32_t next = left ^ roundFunction(right, subkey);
    left = right;
    right = next;
  }
  // The last round's halves are not swapped: R16 L16 goes into the final permutation.
  storeBlock(permute(FP_TABLES, (uint64_t{right} << 32) | left), out);
}

}  // namespace

KeySchedule scheduleKey(const uint8_t key[DES_KEY_BYTES]) {
  const uint64_t k = loadBlock(key);
  uint64_t cd = 0;
  // PC-1 skips key bits 8, 16, ..., 64 and keeps 56 bits. C takes the first 28 and D the last 28.
  for (int n = 1; n <= 56; ++n)
    if (k & bitAt(PERMUTED_CHOICE_1[n - 1], 64)) cd |= bitAt(n, 56);
  uint32_t c = static_cast<uint32_t>(cd >> 28);
  uint32_t d = static_cast<uint32_t>(cd & 0x0fffffff);

  KeySchedule schedule{};
  for (int round = 0; round < DES_ROUNDS; ++round) {
    for (int s = 0; s < KEY_SHIFTS[round]; ++s) {
      // A 28-bit left rotation; the mask drops the bit shifted past the 28th.
      c = ((c << 1) | (c >> 27)) & 0x0fffffff;
      d = ((d << 1) | (d >> 27)) & 0x0fffffff;
    }
    const uint64_t joined = (uint64_t{c} << 28) | d;
    uint64_t subkey = 0;
    for (int n = 1; n <= 48; ++n)
      if (joined & bitAt(PERMUTED_CHOICE_2[n - 1], 56)) subkey |= bitAt(n, 48);
    for (int group = 0; group < 8; ++group)
      schedule.subkeys[round][group] = static_cast<uint8_t>((subkey >> (42 - 6 * group)) & 0x3f);
  }
  return schedule;
}

void encryptBlock(const KeySchedule& schedule, const uint8_t in[DES_BLOCK_BYTES],
                  uint8_t out[DES_BLOCK_BYTES]) {
  cryptBlock(schedule, false, in, out);
}

void decryptBlock(const KeySchedule& schedule, const uint8_t in[DES_BLOCK_BYTES],
                  uint8_t out[DES_BLOCK_BYTES]) {
  cryptBlock(schedule, true, in, out);
}

}  // namespace core
