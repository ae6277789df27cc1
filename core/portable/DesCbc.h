#pragma once
// DES in CBC mode with PKCS#7 padding, the key text also serving as the initialisation
// vector, and the small holder of one run's input and key texts.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// DES-CBC of length bytes of source into destination (which may be the same buffer).
// The key and vector are the first 8 characters of key, filled up with zero bytes.
// Enciphering appends PKCS#7 padding: destination needs length + 8 bytes and gets
// 8 * (length / 8) + 8. Deciphering takes the whole blocks of source and removes a
// last byte from 1 to 8 as padding (any other value keeps every byte). Returns the
// output length, or -1 (destination untouched) for a negative length, a null pointer,
// or a decipher input shorter than one block.
int32_t desCrypt(const uint8_t* source, uint8_t* destination, int32_t length, const char* key,
                 bool decrypt);

// The input copy and key texts of one cipher run.
class DesCipher {
 public:
  static constexpr size_t KEY_TEXT_CHARS = 10;  // 9 characters and the terminator
  static constexpr size_t INPUT_TAIL_BYTES = 10;  // zero bytes kept after the input

  // Copies at most 9 characters of each text.
  void setKey(const char* key, const char* vector);
  // Replaces the input by a copy of length bytes.
  void setInput(const uint8_t* bytes, int32_t length);
  void freeInput();

  const uint8_t* input() const { return input_.data(); }
  int32_t inputLength() const { return inputLength_; }
  const char* key() const { return key_; }
  const char* vector() const { return vector_; }

 private:
  std::vector<uint8_t> input_ = std::vector<uint8_t>(INPUT_TAIL_BYTES);
  int32_t inputLength_ = 0;
  char key_[KEY_TEXT_CHARS] = {};
  char vector_[KEY_TEXT_CHARS] = {};
};

}  // namespace core
