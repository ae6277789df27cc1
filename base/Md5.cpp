/*
 * Hashes bytes with MD5 through a CryptoAPI provider and hash object, both held by scoped owners
 * so every early return releases them. The digest is then written out as lowercase hexadecimal.
 */
#include "base/Md5.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>

#include "base/HandleOwner.h"

namespace base {

namespace {

constexpr DWORD MD5_DIGEST_BYTES = 16;
// CryptHashData takes a 32-bit length: larger inputs go in pieces.
constexpr size_t HASH_CHUNK_BYTES = 1u << 30;

// CryptReleaseContext takes a flags argument as well, so this one-argument wrapper lets the
// provider fit NullIsNoneTraits.
BOOL WINAPI releaseProvider(HCRYPTPROV provider) { return CryptReleaseContext(provider, 0); }

using UniqueProvider = ScopedHandle<NullIsNoneTraits<HCRYPTPROV, &releaseProvider>>;
using UniqueHash = ScopedHandle<NullIsNoneTraits<HCRYPTHASH, &CryptDestroyHash>>;

}  // namespace

bool md5Hex(const void* bytes, size_t length, std::wstring& out) {
  UniqueProvider provider;
  // CRYPT_VERIFYCONTEXT asks for no key container, since hashing needs none.
  if (!CryptAcquireContextW(provider.out(), nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
    return false;
  UniqueHash hash;
  if (!CryptCreateHash(provider.get(), CALG_MD5, 0, 0, hash.out())) return false;
  const BYTE* data = static_cast<const BYTE*>(bytes);
  // An empty input hashes nothing and still yields the digest of no bytes.
  for (size_t done = 0; done < length;) {
    const DWORD piece = static_cast<DWORD>(std::min(length - done, HASH_CHUNK_BYTES));
    if (!CryptHashData(hash.get(), data + done, piece, 0)) return false;
    done += piece;
  }
  BYTE digest[MD5_DIGEST_BYTES];
  DWORD digestSize = sizeof(digest);
  if (!CryptGetHashParam(hash.get(), HP_HASHVAL, digest, &digestSize, 0) ||
      digestSize != MD5_DIGEST_BYTES)
    return false;
  static const wchar_t HEX_DIGITS[] = L"0123456789abcdef";
  std::wstring text;
  // Each byte gives two digits, high nibble first, so 0x3A becomes "3a" and 16 bytes give 32
  // digits.
  for (BYTE b : digest) {
    text.push_back(HEX_DIGITS[b >> 4]);
    text.push_back(HEX_DIGITS[b & 0xF]);
  }
  out = text;
  return true;
}

}  // namespace base
