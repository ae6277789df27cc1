#pragma once
// Single DES (FIPS 46-3) on one 8-byte block. The round function uses the fast table
// form: each S-box is merged with the P permutation into one 64-entry table.
#include <cstddef>
#include <cstdint>

namespace core {

constexpr size_t DES_BLOCK_BYTES = 8;
constexpr size_t DES_KEY_BYTES = 8;
constexpr int DES_ROUNDS = 16;

// The 16 round subkeys, each as eight 6-bit groups in S-box order.
struct KeySchedule {
  uint8_t subkeys[DES_ROUNDS][8];
};

// Schedules the subkeys of an 8-byte key; the parity bits are ignored.
KeySchedule scheduleKey(const uint8_t key[DES_KEY_BYTES]);

// Enciphers or deciphers one block; in and out may be the same block.
void encryptBlock(const KeySchedule& schedule, const uint8_t in[DES_BLOCK_BYTES],
                  uint8_t out[DES_BLOCK_BYTES]);
void decryptBlock(const KeySchedule& schedule, const uint8_t in[DES_BLOCK_BYTES],
                  uint8_t out[DES_BLOCK_BYTES]);

}  // namespace core
