/*
 * Computes the MD5 of a byte string with the Windows CryptoAPI and returns it as 32 lower-case hex
 * digits, or an empty string when any step fails. Two scoped owners release the hash object and
 * then the provider, in reverse order of acquisition.
 */
#include "testtools/service/Md5.h"

#include <windows.h>
#include <wincrypt.h>

namespace localservice {

namespace {

class CryptProvider {
 public:
  CryptProvider() {
    // A verify context needs no key container; on failure the handle stays 0, and CryptHash then
    // creates no hash.
    if (!CryptAcquireContextW(&handle_, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
      handle_ = 0;
  }
  ~CryptProvider() {
    if (handle_) CryptReleaseContext(handle_, 0);
  }
  CryptProvider(const CryptProvider&) = delete;
  CryptProvider& operator=(const CryptProvider&) = delete;
  HCRYPTPROV get() const { return handle_; }

 private:
  HCRYPTPROV handle_ = 0;
};

class CryptHash {
 public:
  explicit CryptHash(HCRYPTPROV provider) {
    if (!provider || !CryptCreateHash(provider, CALG_MD5, 0, 0, &handle_)) handle_ = 0;
  }
  ~CryptHash() {
    if (handle_) CryptDestroyHash(handle_);
  }
  CryptHash(const CryptHash&) = delete;
  CryptHash& operator=(const CryptHash&) = delete;
  HCRYPTHASH get() const { return handle_; }

 private:
  HCRYPTHASH handle_ = 0;
};

constexpr DWORD MD5_BYTES = 16;

}  // namespace

std::string md5Hex(const std::string& bytes) {
  CryptProvider provider;
  CryptHash hash(provider.get());
  if (!hash.get()) return std::string();
  if (!CryptHashData(hash.get(), reinterpret_cast<const BYTE*>(bytes.data()),
                     static_cast<DWORD>(bytes.size()), 0))
    return std::string();
  BYTE digest[MD5_BYTES];
  DWORD length = sizeof digest;
  if (!CryptGetHashParam(hash.get(), HP_HASHVAL, digest, &length, 0) || length != MD5_BYTES)
    return std::string();
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // High nibble first: byte 0xA5 gives a then 5.
  for (BYTE b : digest) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

}  // namespace localservice
