#include "windowkit/SkinArchive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace windowkit {

namespace {

// minizip keeps one "stream" per open: a read position over the shared block.
struct MemoryStream {
  const unsigned char* data;
  size_t size;
  size_t pos;
  bool shortRead;
};

voidpf openMemory(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  const auto* source = static_cast<const SkinArchive::Block*>(opaque);
  return new MemoryStream{source->data, source->size, 0, false};
}

uLong readMemory(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  size_t n = std::min<size_t>(size, s->size - s->pos);
  memcpy(buf, s->data + s->pos, n);
  s->pos += n;
  if (n < size) s->shortRead = true;
  return static_cast<uLong>(n);
}

uLong writeMemory(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T tellMemory(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->pos; }

long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  ZPOS64_T base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size; break;
    default: return -1;
  }
  if (offset > s->size - base) return -1;  // never past the end of the block
  s->pos = static_cast<size_t>(base + offset);
  return 0;
}

int closeMemory(voidpf, voidpf stream) {
  delete static_cast<MemoryStream*>(stream);
  return 0;
}

// minizip takes a short read without an error for success (its end-of-file code is 0),
// and a valid archive never reads past its end: so a short read is the error.
int errorMemory(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->shortRead ? 1 : 0; }

std::string withSlashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

SkinArchive::~SkinArchive() { close(); }

bool SkinArchive::open(const void* data, size_t size) {
  close();
  if (!data || size == 0) return false;
  block_.data = static_cast<const unsigned char*>(data);
  block_.size = size;
  // minizip copies the function table but keeps the opaque pointer: the member
  // outlives the handle.
  zlib_filefunc64_def io = {};
  io.zopen64_file = openMemory;
  io.zread_file = readMemory;
  io.zwrite_file = writeMemory;
  io.ztell64_file = tellMemory;
  io.zseek64_file = seekMemory;
  io.zclose_file = closeMemory;
  io.zerror_file = errorMemory;
  io.opaque = &block_;
  handle_ = unzOpen2_64("skin", &io);
  if (!handle_) block_ = Block();
  return handle_ != nullptr;
}

void SkinArchive::close() {
  if (handle_) unzClose(static_cast<unzFile>(handle_));
  handle_ = nullptr;
  block_ = Block();
}

bool SkinArchive::hasFile(const std::string& name) const {
  if (!handle_ || name.empty()) return false;
  constexpr int kCaseInsensitive = 2;
  return unzLocateFile(static_cast<unzFile>(handle_), withSlashes(name).c_str(), kCaseInsensitive) ==
         UNZ_OK;
}

bool SkinArchive::readFile(const std::string& name, std::string& out) const {
  out.clear();
  // Locating the member makes it minizip's current one.
  if (!hasFile(name)) return false;
  unzFile zip = static_cast<unzFile>(handle_);
  unz_file_info64 info = {};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  if (info.uncompressed_size > SKIN_FILE_MAX_BYTES) return false;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  std::string data(static_cast<size_t>(info.uncompressed_size), '\0');
  size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    int n = unzReadCurrentFile(zip, &data[done], static_cast<unsigned>(data.size() - done));
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The CRC check happens at close: a member whose bytes do not match is refused.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (!ok) return false;
  out.swap(data);
  return true;
}

}  // namespace windowkit
