#pragma once
// What the downloaded package must be before anything is written: the bytes whose MD5
// the service gave (an integrity check against a damaged transfer, not a signature: the
// MD5 comes over the same channel as the package), and a ZIP archive of exactly one
// file entry with a safe name, which becomes the new program. The bytes checked are the
// bytes unpacked: the package never leaves memory in between.
#include <cstdint>
#include <string>

namespace updater {

// True when the package's MD5 equals expectedMd5 (either case).
bool packageMatchesMd5(const std::string& package, const std::wstring& expectedMd5,
                       std::wstring& reason);

// The one entry's bytes, at most maxBytes; false with a reason for anything else (not an
// archive, not one entry, a folder, an unsafe name, too large, a failed or short
// extraction). clientFolder is where the entry's name is judged to be put.
bool takeOnlyEntry(const std::string& package, const std::wstring& clientFolder, uint32_t maxBytes,
                   std::string& program, std::wstring& reason);

}  // namespace updater
