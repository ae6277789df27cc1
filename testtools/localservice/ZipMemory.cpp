/*
 * Builds and reads ZIP archives in memory by giving minizip callbacks that treat a MemoryFile
 * string as the file. The MemoryFile's address is the opaque pointer, so open hands it back as the
 * stream that every other callback casts. makeZip writes deflated entries with a fixed date and
 * returns bytes only when every step succeeded; readZip walks the entries in order through
 * readCurrent and gives up at the first that fails.
 */
#include "testtools/localservice/ZipMemory.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstring>

namespace localservice {

namespace {

// An entry larger than this is not read back (the service's files are a few kilobytes).
constexpr unsigned long READ_ENTRY_MAX_BYTES = 64ul * 1024 * 1024;
// Longest entry name read back.
constexpr size_t ENTRY_NAME_MAX_CHARS = 1024;

// minizip reads and writes through these callbacks on a string instead of a file.
struct MemoryFile {
  std::string bytes;
  // Reads and writes start here; a seek may put it past the end of bytes.
  size_t position = 0;
  // Set when growing the string runs out of memory, and reported through errorMemory.
  bool failed = false;
};

voidpf ZCALLBACK openMemory(voidpf opaque, const char*, int) { return opaque; }

uLong ZCALLBACK readMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* file = static_cast<MemoryFile*>(stream);
  // A position at or past the end leaves nothing to read, so the read returns 0.
  const size_t available = file->position < file->bytes.size() ? file->bytes.size() - file->position : 0;
  const size_t n = size < available ? size : available;
  if (n) std::memcpy(buffer, file->bytes.data() + file->position, n);
  file->position += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK writeMemory(voidpf, voidpf stream, const void* buffer, uLong size) {
  auto* file = static_cast<MemoryFile*>(stream);
  try {
    // Writing past the end grows the string, writing before it overwrites in place; a seek past
    // the end then a write fills the gap with zero bytes.
    if (file->position + size > file->bytes.size()) file->bytes.resize(file->position + size);
  } catch (const std::bad_alloc&) {
    file->failed = true;
    return 0;
  }
  if (size) std::memcpy(&file->bytes[file->position], buffer, size);
  file->position += size;
  return size;
}

long ZCALLBACK tellMemory(voidpf, voidpf stream) {
  return static_cast<long>(static_cast<MemoryFile*>(stream)->position);
}

long ZCALLBACK seekMemory(voidpf, voidpf stream, uLong offset, int origin) {
  auto* file = static_cast<MemoryFile*>(stream);
  size_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = file->position;
  if (origin == ZLIB_FILEFUNC_SEEK_END) base = file->bytes.size();
  // Any origin other than current or end counts from the start; the call always returns 0.
  file->position = base + offset;
  return 0;
}

int ZCALLBACK closeMemory(voidpf, voidpf) { return 0; }

int ZCALLBACK errorMemory(voidpf, voidpf stream) {
  return static_cast<MemoryFile*>(stream)->failed ? 1 : 0;
}

zlib_filefunc_def memoryIo(MemoryFile* file) {
  return zlib_filefunc_def{openMemory, readMemory, writeMemory, tellMemory,
                           seekMemory, closeMemory, errorMemory, file};
}

// Reads the current entry of an open archive.
bool readCurrent(unzFile zip, ZipMember* member) {
  // One char more than the limit, zeroed, for the terminating null.
  char name[ENTRY_NAME_MAX_CHARS + 1] = {};
  unz_file_info info = {};
  if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > READ_ENTRY_MAX_BYTES || unzOpenCurrentFile(zip) != UNZ_OK)
    return false;
  member->name = name;
  member->bytes.resize(info.uncompressed_size);
  // An empty entry is not read, since bytes has no first element to point at.
  const int read = member->bytes.empty()
                       ? 0
                       : unzReadCurrentFile(zip, &member->bytes[0],
                                            static_cast<unsigned>(member->bytes.size()));
  // Closing checks the entry's CRC once all of it was read.
  const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  // A short read, a negative read result or a failed CRC check fails the entry.
  return closed && read == static_cast<int>(member->bytes.size());
}

}  // namespace

std::string makeZip(const std::vector<ZipMember>& members) {
  MemoryFile file;
  zlib_filefunc_def io = memoryIo(&file);
  zipFile zip = zipOpen2("memory", APPEND_STATUS_CREATE, nullptr, &io);
  if (!zip) return std::string();
  bool written = true;
  for (const ZipMember& member : members) {
    zip_fileinfo info = {};
    // A fixed time keeps the archive, and so its digest, the same from run to run.
    info.tmz_date.tm_year = 2024;
    // tm_mon counts from 0, so this is 1 January.
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    // Once written is false the chain short-circuits, so no further entries are opened.
    written = written &&
              zipOpenNewFileInZip(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                  nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK &&
              zipWriteInFileInZip(zip, member.bytes.data(),
                                  static_cast<unsigned>(member.bytes.size())) == ZIP_OK &&
              zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose is evaluated first, so the archive is closed and freed even after a failed entry.
  written = zipClose(zip, nullptr) == ZIP_OK && written;
  // A write that ran out of memory spoils the bytes even if minizip reported success.
  return written && !file.failed ? file.bytes : std::string();
}

std::optional<std::vector<ZipMember>> readZip(const std::string& archive) {
  MemoryFile file;
  file.bytes = archive;
  zlib_filefunc_def io = memoryIo(&file);
  unzFile zip = unzOpen2("memory", &io);
  if (!zip) return std::nullopt;
  std::vector<ZipMember> members;
  bool ok = true;
  for (int at = unzGoToFirstFile(zip); ok && at == UNZ_OK; at = unzGoToNextFile(zip)) {
    ZipMember member;
    ok = readCurrent(zip, &member);
    // The failed member is pushed too, but the whole vector is dropped on failure.
    members.push_back(std::move(member));
  }
  unzClose(zip);
  if (!ok) return std::nullopt;
  return members;
}

}  // namespace localservice
