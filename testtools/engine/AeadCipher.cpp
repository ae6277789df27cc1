#include "testtools/engine/AeadCipher.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>

#include <mbedtls/chachapoly.h>
#include <mbedtls/gcm.h>
#include <mbedtls/hkdf.h>
#include <mbedtls/md.h>
#include <mbedtls/md5.h>

namespace engine {

namespace {

constexpr size_t NONCE_BYTES = 12;
constexpr size_t LENGTH_BYTES = 2;
// Passed to HKDF without its terminating NUL, hence sizeof - 1.
const char kSubkeyInfo[] = "ss-subkey";

// keyBytes sets both the key length and the salt length, and chacha selects the cipher.
const AeadMethod kMethods[] = {
    {"aes-128-gcm", 16, false},
    {"aes-192-gcm", 24, false},
    {"aes-256-gcm", 32, false},
    {"chacha20-ietf-poly1305", 32, true},
};

}  // namespace

struct AeadStream::Impl {
  const AeadMethod* method;
  mbedtls_gcm_context gcm;
  mbedtls_chachapoly_context chacha;
  // The first sealed or opened piece uses the all-zero nonce.
  uint8_t nonce[NONCE_BYTES] = {};
};

const AeadMethod* findAeadMethod(const std::string& name) {
  for (const AeadMethod& m : kMethods)
    if (name == m.name) return &m;
  return nullptr;
}

// Each 16-byte block is MD5 of the previous block followed by the password; the first is MD5 of
// the password alone. For example, 24 key bytes take two blocks (32 bytes), cut back to 24.
std::vector<uint8_t> passwordKey(const std::string& password, size_t keyBytes) {
  std::vector<uint8_t> key;
  std::vector<uint8_t> block;
  while (key.size() < keyBytes) {
    std::vector<uint8_t> input = block;
    input.insert(input.end(), password.begin(), password.end());
    block.assign(16, 0);
    mbedtls_md5_ret(input.data(), input.size(), block.data());
    key.insert(key.end(), block.begin(), block.end());
  }
  key.resize(keyBytes);
  return key;
}

AeadStream::AeadStream(const AeadMethod& method, const std::vector<uint8_t>& masterKey, const uint8_t* salt)
    : impl_(new Impl) {
  impl_->method = &method;
  std::vector<uint8_t> subkey(method.keyBytes);
  // The salt is read for keyBytes bytes, the same length as the key.
  mbedtls_hkdf(mbedtls_md_info_from_type(MBEDTLS_MD_SHA1), salt, method.keyBytes, masterKey.data(),
               masterKey.size(), reinterpret_cast<const uint8_t*>(kSubkeyInfo), sizeof(kSubkeyInfo) - 1,
               subkey.data(), subkey.size());
  mbedtls_gcm_init(&impl_->gcm);
  // Both contexts are initialised, though only one gets a key, so the destructor can free both
  // without knowing the method.
  mbedtls_chachapoly_init(&impl_->chacha);
  if (method.chacha) {
    mbedtls_chachapoly_setkey(&impl_->chacha, subkey.data());
  } else {
    mbedtls_gcm_setkey(&impl_->gcm, MBEDTLS_CIPHER_ID_AES, subkey.data(),
                       static_cast<unsigned>(method.keyBytes * 8));
  }
}

AeadStream::~AeadStream() {
  mbedtls_gcm_free(&impl_->gcm);
  mbedtls_chachapoly_free(&impl_->chacha);
}

// For example, a nonce starting 0xFF, 0x00 becomes 0x00, 0x01; the loop stops at the first byte
// that did not wrap.
void AeadStream::nextNonce() {
  // A little-endian counter.
  for (uint8_t& byte : impl_->nonce)
    if (++byte != 0) break;
}

// tag is written when encrypting and read when decrypting. No additional data is used. The nonce
// advances whether or not the call succeeds.
bool AeadStream::crypt(bool encrypt, const uint8_t* input, size_t size, uint8_t* output, uint8_t* tag) {
  int result;
  if (impl_->method->chacha) {
    result = encrypt ? mbedtls_chachapoly_encrypt_and_tag(&impl_->chacha, size, impl_->nonce, nullptr, 0,
                                                          input, output, tag)
                     : mbedtls_chachapoly_auth_decrypt(&impl_->chacha, size, impl_->nonce, nullptr, 0, tag,
                                                       input, output);
  } else {
    result = encrypt ? mbedtls_gcm_crypt_and_tag(&impl_->gcm, MBEDTLS_GCM_ENCRYPT, size, impl_->nonce,
                                                 NONCE_BYTES, nullptr, 0, input, output, AEAD_TAG_BYTES, tag)
                     : mbedtls_gcm_auth_decrypt(&impl_->gcm, size, impl_->nonce, NONCE_BYTES, nullptr, 0, tag,
                                                AEAD_TAG_BYTES, input, output);
  }
  nextNonce();
  return result == 0;
}

void AeadStream::seal(const uint8_t* data, size_t size, std::string& out) {
  while (size > 0) {
    // For example, 20000 bytes make chunks of 16383 and 3617 bytes, and each chunk uses two
    // nonces.
    const size_t n = size < AEAD_CHUNK_MAX_BYTES ? size : AEAD_CHUNK_MAX_BYTES;
    const uint8_t length[LENGTH_BYTES] = {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n & 0xFF)};
    const size_t start = out.size();
    // Each chunk takes 2 + 16 + n + 16 bytes: the sealed length, its tag, the payload and its tag.
    out.resize(start + LENGTH_BYTES + AEAD_TAG_BYTES + n + AEAD_TAG_BYTES);
    auto* p = reinterpret_cast<uint8_t*>(&out[start]);
    // The length is sealed before the payload, so it takes nonce N and the payload N + 1, which is
    // the order open expects.
    crypt(true, length, LENGTH_BYTES, p, p + LENGTH_BYTES);
    p += LENGTH_BYTES + AEAD_TAG_BYTES;
    crypt(true, data, n, p, p + n);
    data += n;
    size -= n;
  }
}

bool AeadStream::open(std::string& in, std::string& out) {
  size_t used = 0;
  for (;;) {
    // Fewer than 18 bytes cannot hold a sealed length and its tag, so the loop waits for more
    // data.
    if (in.size() - used < LENGTH_BYTES + AEAD_TAG_BYTES) break;
    auto* p = reinterpret_cast<uint8_t*>(&in[used]);
    // The length is opened again once the whole chunk is there: the nonce moves only then.
    uint8_t length[LENGTH_BYTES];
    uint8_t saved[NONCE_BYTES];
    memcpy(saved, impl_->nonce, NONCE_BYTES);
    if (!crypt(false, p, LENGTH_BYTES, length, p + LENGTH_BYTES)) return false;
    // The mask keeps only the low 14 bits, so n never exceeds AEAD_CHUNK_MAX_BYTES.
    const size_t n = ((length[0] << 8) | length[1]) & AEAD_CHUNK_MAX_BYTES;
    const size_t whole = LENGTH_BYTES + AEAD_TAG_BYTES + n + AEAD_TAG_BYTES;
    // For example, n = 100 needs 134 bytes. With only 120 buffered, the nonce is put back and the
    // chunk waits for the next call.
    if (in.size() - used < whole) {
      memcpy(impl_->nonce, saved, NONCE_BYTES);
      break;
    }
    const size_t start = out.size();
    out.resize(start + n);
    uint8_t* payload = p + LENGTH_BYTES + AEAD_TAG_BYTES;
    if (!crypt(false, payload, n, reinterpret_cast<uint8_t*>(&out[start]), payload + n)) return false;
    used += whole;
  }
  // Only whole chunks are removed, so a partial chunk stays at the front of in for the next call.
  in.erase(0, used);
  return true;
}

// CRYPT_VERIFYCONTEXT asks for a provider without a key container, which is all CryptGenRandom
// needs.
bool randomBytes(uint8_t* buffer, size_t size) {
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return false;
  const bool ok = CryptGenRandom(provider, static_cast<DWORD>(size), buffer) != FALSE;
  CryptReleaseContext(provider, 0);
  return ok;
}

}  // namespace engine
