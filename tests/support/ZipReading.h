#pragma once
// Shortcuts over the product's zip reader for the tests that read archives.
#include <string>
#include <utility>

#include "zip/ZipReader.h"

namespace support {

inline zip::ZipHandlePtr openMemory(const std::string& zip) {
  return zip::ZipHandlePtr(zip::ZipOpenArchive(zip.data(), static_cast<uint32_t>(zip.size()), zip::ZIP_MODE_MEMORY));
}
// The archive reads its block in place: the block must outlive it.
zip::ZipHandlePtr openMemory(std::string&& zip) = delete;

// An archive open over bytes it keeps.
class MemoryZip {
 public:
  explicit MemoryZip(std::string bytes) : bytes_(std::move(bytes)), handle_(openMemory(bytes_)) {}
  zip::ZipHandle* get() const { return handle_.get(); }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  std::string bytes_;
  zip::ZipHandlePtr handle_;
};

// Reads entry `index` whole through memory extraction in pieces of `piece` bytes; the
// final result goes to `*result`.
inline std::string readEntry(zip::ZipHandle* zip, int32_t index, int32_t* result, uint32_t piece = 4096) {
  std::string out;
  std::string buffer(piece, '\0');
  for (;;) {
    uint32_t delivered = 0;
    *result = zip::ZipExtractEntry(zip, index, &buffer[0], piece, zip::ZIP_MODE_MEMORY, &delivered);
    if (*result != zip::ZIP_MORE) return out;
    out.append(buffer, 0, delivered);
  }
}

}  // namespace support
