#pragma once
// The text cipher of the service and the per-user files, keyed with the SERVICE_KEY
// setting. The DES-CBC step (desCrypt, DesCipher), Base64 and the length formula come
// from the portable files included here.
#include <cstdint>

#include "core/portable/Base64.h"
#include "core/portable/DesCbc.h"
#include "core/portable/TextCipher.h"

namespace core {

// Enciphers the plainLength bytes at the start of buffer into the cipher text and a NUL
// (outLength = its length, cipherTextLength(plainLength)). The buffer must hold that
// length + 1 bytes; otherwise false, outLength 0, buffer unchanged.
bool encryptText(char* buffer, uint32_t size, uint32_t plainLength, uint32_t& outLength);

// Deciphers the cipherLength characters at the start of buffer (size bytes, at least
// cipherLength + 1) in place, writing a NUL after the plain bytes. A text of a bad
// length, or one that does not decode, gives false with outLength 0 and the buffer
// unchanged. A standard exception inside (a failed allocation) leaves as VpnException
// EXC_STD, anything else as EXC_UNKNOWN.
bool decryptText(char* buffer, uint32_t size, int32_t cipherLength, uint32_t& outLength);

}  // namespace core
