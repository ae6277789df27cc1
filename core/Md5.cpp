/*
 * Computes an MD5 digest as 32 lowercase hexadecimal characters through the CryptoAPI. Two
 * wrappers own the provider and the hash object, and md5Hex creates both on each call, feeds the
 * input in chunks and formats the digest. Any failure returns false and leaves out untouched.
 */
#include "core/Md5.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>

namespace {

constexpr DWORD MD5_DIGEST_BYTES = 16;
// CryptHashData takes a 32-bit length: larger inputs go in pieces.
constexpr size_t HASH_CHUNK_BYTES = 1u << 30;

// A context used only for hashing; handle_ stays 0 when acquiring fails, and CryptHash then
// creates no hash.
class CryptProvider {
 public:
  CryptProvider() {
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
  CryptHash(HCRYPTPROV provider, ALG_ID algorithm) {
    if (!provider || !CryptCreateHash(provider, algorithm, 0, 0, &handle_)) handle_ = 0;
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

}  // namespace

bool md5Hex(const void* bytes, size_t length, std::wstring& out) {
  CryptProvider provider;
  CryptHash hash(provider.get(), CALG_MD5);
  if (!hash.get()) return false;
  const BYTE* data = static_cast<const BYTE*>(bytes);
  // A 3 GiB input goes in as three 1 GiB pieces; a zero length skips the loop and hashes no bytes.
  for (size_t done = 0; done < length;) {
    DWORD piece = static_cast<DWORD>(std::min(length - done, HASH_CHUNK_BYTES));
    if (!CryptHashData(hash.get(), data + done, piece, 0)) return false;
    done += piece;
  }
  BYTE digest[MD5_DIGEST_BYTES];
  DWORD digestSize = sizeof(digest);
  if (!CryptGetHashParam(hash.get(), HP_HASHVAL, digest, &digestSize, 0) ||
      digestSize != MD5_DIGEST_BYTES)
    return false;
  static const wchar_t kHex[] = L"0123456789abcdef";
  std::wstring text;
  // High nibble first, so byte 0x3A gives "3a".
  for (BYTE b : digest) {
    text.push_back(kHex[b >> 4]);
    text.push_back(kHex[b & 0xF]);
  }
  out = text;
  return true;
}
