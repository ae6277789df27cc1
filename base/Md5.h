#pragma once
// MD5 digests through the system's cryptographic service.
#include <cstddef>
#include <string>

namespace base {

// Writes the MD5 of the bytes as 32 lowercase hexadecimal digits into out; false (and out
// unchanged) when the cryptographic service fails.
bool md5Hex(const void* bytes, size_t length, std::wstring& out);

}  // namespace base
