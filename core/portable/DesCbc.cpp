/*
 * Runs DES in CBC mode over a private copy of the input and holds one run's key texts and input
 * copy in DesCipher. desCrypt turns the key text into one 8-byte value that both schedules the
 * subkeys and starts the chain. It then either pads and enciphers, or deciphers and strips the
 * padding, block by block.
 */
#include "core/portable/DesCbc.h"

#include <cstdint>
#include <cstring>

#include "core/portable/Des.h"

namespace core {

namespace {


// Copies key characters up to the first NUL or the eighth and zero-fills the rest; a null key
// leaves all eight bytes zero.
void keyBytes(const char* key, uint8_t bytes[DES_KEY_BYTES]) {
  std::memset(bytes, 0, DES_KEY_BYTES);
  for (size_t i = 0; i < DES_KEY_BYTES && key && key[i]; ++i)
    bytes[i] = static_cast<uint8_t>(key[i]);
}

void xorBlock(uint8_t* block, const uint8_t* with) {
  for (size_t i = 0; i < DES_BLOCK_BYTES; ++i) block[i] ^= with[i];
}

}  // namespace

int32_t desCrypt(const uint8_t* source, uint8_t* destination, int32_t length, const char* key,
                 bool decrypt) {
  if (length < 0 || !source || !destination) return -1;
  // The padded length must still be an int32.
  if (!decrypt && length > INT32_MAX - static_cast<int32_t>(DES_BLOCK_BYTES)) return -1;
  const size_t blocks = static_cast<size_t>(length) / DES_BLOCK_BYTES;
  // Without one whole block there is nothing to decipher and no padding byte to read.
  if (decrypt && blocks == 0) return -1;

  uint8_t keyAndVector[DES_KEY_BYTES];
  keyBytes(key, keyAndVector);
  const KeySchedule schedule = scheduleKey(keyAndVector);
  uint8_t chain[DES_BLOCK_BYTES];
  std::memcpy(chain, keyAndVector, DES_BLOCK_BYTES);

  // The eight spare bytes hold the padding, so enciphering 13 bytes fits its 16 without growing
  // the buffer.
  std::vector<uint8_t> work(static_cast<size_t>(length) + DES_BLOCK_BYTES);
  std::memcpy(work.data(), source, static_cast<size_t>(length));
  size_t outLength;
  if (!decrypt) {
    // This is always 1 to 8: a length of 13 gives 3 and 16 bytes out, and a length of 16 gives a
    // whole block of 8 and 24 bytes out.
    const uint8_t pad = static_cast<uint8_t>(DES_BLOCK_BYTES - length % DES_BLOCK_BYTES);
    std::memset(work.data() + length, pad, pad);
    outLength = static_cast<size_t>(length) + pad;
    for (size_t at = 0; at < outLength; at += DES_BLOCK_BYTES) {
      uint8_t* block = work.data() + at;
      xorBlock(block, chain);
      encryptBlock(schedule, block, block);
      std::memcpy(chain, block, DES_BLOCK_BYTES);
    }
  } else {
    outLength = blocks * DES_BLOCK_BYTES;
    for (size_t at = 0; at < outLength; at += DES_BLOCK_BYTES) {
      uint8_t* block = work.data() + at;
      uint8_t cipherBlock[DES_BLOCK_BYTES];
      // The block is deciphered in place, so its ciphertext is saved first; the next block is
      // chained to it.
      std::memcpy(cipherBlock, block, DES_BLOCK_BYTES);
      decryptBlock(schedule, block, block);
      xorBlock(block, chain);
      std::memcpy(chain, cipherBlock, DES_BLOCK_BYTES);
    }
    const uint8_t pad = work[outLength - 1];
    // For example, 16 deciphered bytes ending in 3 return 13, while a last byte of 0 or above 8
    // returns all 16.
    if (pad >= 1 && pad <= DES_BLOCK_BYTES) outLength -= pad;
  }
  // Output is written only from work, which is why destination may be the same buffer as source.
  std::memcpy(destination, work.data(), outLength);
  return static_cast<int32_t>(outLength);
}

void DesCipher::setKey(const char* key, const char* vector) {
  std::memset(key_, 0, sizeof key_);
  std::memset(vector_, 0, sizeof vector_);
  for (size_t i = 0; key && key[i] && i < KEY_TEXT_CHARS - 1; ++i) key_[i] = key[i];
  for (size_t i = 0; vector && vector[i] && i < KEY_TEXT_CHARS - 1; ++i) vector_[i] = vector[i];
}

void DesCipher::setInput(const uint8_t* bytes, int32_t length) {
  const size_t n = (bytes && length > 0) ? static_cast<size_t>(length) : 0;
  // INPUT_TAIL_BYTES zero bytes always follow the copy; a null pointer or a length of 0 or less
  // stores no input bytes.
  std::vector<uint8_t> copy(n + INPUT_TAIL_BYTES);
  if (n) std::memcpy(copy.data(), bytes, n);
  input_.swap(copy);
  inputLength_ = static_cast<int32_t>(n);
}

void DesCipher::freeInput() {
  // This gives the same state as a new object: length 0 and only the zero tail.
  std::vector<uint8_t>(INPUT_TAIL_BYTES).swap(input_);
  inputLength_ = 0;
}

}  // namespace core
