/*
 * Adapts a file or a memory block to minizip's I/O callbacks. bind stores the source itself as
 * minizip's opaque pointer, so each callback casts it back and works on the source's shared
 * position and failed fields. The stream argument minizip passes is ignored, because openSource
 * hands back that same pointer. Reads go through readAt at the tracked position, and seeks only
 * move that position. A failed read, a write, or a seek from the end of unknown size sets failed,
 * which sourceError then reports.
 */
#include "zip/ZipSource.h"

#include <climits>
#include <cstring>

namespace zip {

namespace {

class FileSource : public ZipSource {
 public:
  // start_ is the file offset where the archive begins, so every offset minizip uses counts from
  // there.
  FileSource(base::UniqueHandle file, uint64_t start) : file_(std::move(file)), start_(start) {}

  int64_t readAt(uint64_t offset, void* buffer, uint32_t size) override {
    // The handle may be a duplicate that shares its file position with the caller's,
    // so every read places the position itself.
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(start_ + offset);
    DWORD got = 0;
    if (!SetFilePointerEx(file_.get(), at, nullptr, FILE_BEGIN) ||
        !ReadFile(file_.get(), buffer, size, &got, nullptr)) {
      return -1;
    }
    // A read past the end succeeds with got 0, which readSource passes on as a short read rather
    // than a failure.
    return got;
  }

  bool size(uint64_t* bytes) override {
    LARGE_INTEGER total;
    if (!GetFileSizeEx(file_.get(), &total)) return false;
    const uint64_t whole = static_cast<uint64_t>(total.QuadPart);
    *bytes = whole > start_ ? whole - start_ : 0;
    return true;
  }

 private:
  base::UniqueHandle file_;
  uint64_t start_;
};

class MemorySource : public ZipSource {
 public:
  MemorySource(const void* block, uint32_t length)
      : block_(static_cast<const unsigned char*>(block)), length_(length) {}

  int64_t readAt(uint64_t offset, void* buffer, uint32_t size) override {
    // After a seek past the end, offset can exceed length_; that reads as the end of the data, not
    // a failure.
    if (offset >= length_) return 0;
    const uint64_t left = length_ - offset;
    // The smaller of the request and the bytes left: with length 100, offset 90 and size 32, it
    // copies 10 bytes.
    const uint32_t count = size < left ? size : static_cast<uint32_t>(left);
    std::memcpy(buffer, block_ + offset, count);
    return count;
  }

  bool size(uint64_t* bytes) override {
    *bytes = length_;
    return true;
  }

 private:
  const unsigned char* block_;
  uint32_t length_;
};

ZipSource* sourceOf(voidpf opaque) { return static_cast<ZipSource*>(opaque); }

// The file name and mode are not used; the stream minizip keeps is the source itself.
voidpf ZCALLBACK openSource(voidpf opaque, const char*, int) { return opaque; }

uLong ZCALLBACK readSource(voidpf opaque, voidpf, void* buffer, uLong size) {
  ZipSource* source = sourceOf(opaque);
  const int64_t got = source->readAt(source->position, buffer, static_cast<uint32_t>(size));
  if (got < 0) {
    source->failed = true;
    return 0;
  }
  // Only bytes actually read advance the position, so a short read at the end leaves the position
  // at the end.
  source->position += static_cast<uint64_t>(got);
  return static_cast<uLong>(got);
}

uLong ZCALLBACK writeSource(voidpf opaque, voidpf, const void*, uLong) {
  sourceOf(opaque)->failed = true;  // archives are only read
  return 0;
}

long ZCALLBACK tellSource(voidpf opaque, voidpf) {
  const uint64_t position = sourceOf(opaque)->position;
  // tell returns a long, so a position beyond LONG_MAX is reported as -1.
  return position > static_cast<uint64_t>(LONG_MAX) ? -1L : static_cast<long>(position);
}

long ZCALLBACK seekSource(voidpf opaque, voidpf, uLong offset, int origin) {
  ZipSource* source = sourceOf(opaque);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = source->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      if (!source->size(&base)) {
        source->failed = true;
        return -1;
      }
      break;
    default:
      return -1;
  }
  // Any known origin succeeds except the end when the size is unknown, and the position may land
  // past the end, where reads then return nothing.
  source->position = base + offset;
  return 0;
}

// The source outlives minizip's reader and is freed by its owner.
int ZCALLBACK closeSource(voidpf, voidpf) { return 0; }

// Reports 1 once any read or seek has failed; nothing here clears the flag.
int ZCALLBACK sourceError(voidpf opaque, voidpf) { return sourceOf(opaque)->failed ? 1 : 0; }

}  // namespace

// Only the routines and opaque are set. The source must outlive every minizip call that uses these
// functions.
void ZipSource::bind(zlib_filefunc_def* functions) {
  functions->zopen_file = openSource;
  functions->zread_file = readSource;
  functions->zwrite_file = writeSource;
  functions->ztell_file = tellSource;
  functions->zseek_file = seekSource;
  functions->zclose_file = closeSource;
  functions->zerror_file = sourceError;
  functions->opaque = this;
}

// The handle moves into the source, which owns it from then on.
std::unique_ptr<ZipSource> makeFileSource(base::UniqueHandle file, uint64_t start) {
  return std::make_unique<FileSource>(std::move(file), start);
}

std::unique_ptr<ZipSource> makeMemorySource(const void* block, uint32_t length) {
  return std::make_unique<MemorySource>(block, length);
}

}  // namespace zip
