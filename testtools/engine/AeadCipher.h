#pragma once
// The shadowsocks AEAD framing (salt, then sealed length and payload chunks) over
// mbedtls: what the engine stand-in speaks to the line's ss-server.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The largest payload of one chunk, as the protocol fixes it.
constexpr size_t AEAD_CHUNK_MAX_BYTES = 0x3FFF;
constexpr size_t AEAD_TAG_BYTES = 16;

struct AeadMethod {
  const char* name;
  size_t keyBytes;  // also the salt's length
  bool chacha;      // chacha20-ietf-poly1305, else AES-GCM
};

// The method of that name, or null when the stand-in does not speak it.
const AeadMethod* findAeadMethod(const std::string& name);

// The master key of a password (OpenSSL's EVP_BytesToKey with MD5, as shadowsocks does).
std::vector<uint8_t> passwordKey(const std::string& password, size_t keyBytes);

// One direction of one connection: a session key from the master key and a salt, and a
// nonce counter.
class AeadStream {
 public:
  AeadStream(const AeadMethod& method, const std::vector<uint8_t>& masterKey, const uint8_t* salt);
  ~AeadStream();
  AeadStream(const AeadStream&) = delete;
  AeadStream& operator=(const AeadStream&) = delete;

  // Appends the sealed chunks of data (split at the chunk limit) to out.
  void seal(const uint8_t* data, size_t size, std::string& out);
  // Takes whole chunks from the front of `in` and appends their payloads to out; false
  // when a chunk does not authenticate.
  bool open(std::string& in, std::string& out);

 private:
  bool crypt(bool encrypt, const uint8_t* input, size_t size, uint8_t* output, uint8_t* tag);
  void nextNonce();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Fills the buffer with random bytes from the system.
bool randomBytes(uint8_t* buffer, size_t size);

}  // namespace engine
