/*
 * Builds and reads zip archives in memory by pointing minizip's file callbacks at a MemoryFile
 * string. buildZip writes each ZipEntry, optionally as raw data with a declared size and CRC.
 * readZip reads every member back and fails as a whole on the first bad one. extraRecord,
 * extendedTimestamp, deflateRaw and crcOf make the pieces such entries carry, and dataOffset and
 * patched locate and overwrite bytes in a built archive.
 */
#include "tests/support/ZipWriter.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>
#include <new>
#include <stdexcept>

namespace support {

namespace {

// A member larger than this is not read back (the archives of the tests are small).
constexpr unsigned long READ_MEMBER_MAX_BYTES = 64ul * 1024 * 1024;
// Longest member name read back.
constexpr size_t MEMBER_NAME_MAX_CHARS = 1024;

// minizip reads and writes through these callbacks on a string instead of a file.
struct MemoryFile {
  std::string bytes;
  // The position can pass the end after a seek; reads there return 0 bytes, and a write fills the
  // gap with NULs through resize.
  size_t position = 0;
  bool failed = false;
};

MemoryFile* fileOf(voidpf stream) { return static_cast<MemoryFile*>(stream); }

// memoryIo puts the MemoryFile in the opaque slot, so this returns it as the stream and the file
// name is ignored.
voidpf ZCALLBACK openMemory(voidpf opaque, const char*, int) { return opaque; }

uLong ZCALLBACK readMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  MemoryFile* file = fileOf(stream);
  const size_t left = file->position < file->bytes.size() ? file->bytes.size() - file->position : 0;
  // With 25 bytes, position 20 and size 10, left is 5 and 5 bytes are copied.
  const size_t count = size < left ? size : left;
  if (count) std::memcpy(buffer, file->bytes.data() + file->position, count);
  file->position += count;
  return static_cast<uLong>(count);
}

uLong ZCALLBACK writeMemory(voidpf, voidpf stream, const void* buffer, uLong size) {
  MemoryFile* file = fileOf(stream);
  try {
    if (file->position + size > file->bytes.size()) file->bytes.resize(file->position + size);
  } catch (const std::bad_alloc&) {
    file->failed = true;
    return 0;
  }
  if (size) std::memcpy(&file->bytes[file->position], buffer, size);
  file->position += size;
  return size;
}

long ZCALLBACK tellMemory(voidpf, voidpf stream) { return static_cast<long>(fileOf(stream)->position); }

long ZCALLBACK seekMemory(voidpf, voidpf stream, uLong offset, int origin) {
  MemoryFile* file = fileOf(stream);
  const size_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? file->position
                      : origin == ZLIB_FILEFUNC_SEEK_END ? file->bytes.size()
                                                         : 0;
  // The offset is unsigned, so a seek only moves forward from its origin, and success is always
  // reported.
  file->position = base + offset;
  return 0;
}

int ZCALLBACK closeMemory(voidpf, voidpf) { return 0; }

int ZCALLBACK errorMemory(voidpf, voidpf stream) { return fileOf(stream)->failed ? 1 : 0; }

zlib_filefunc_def memoryIo(MemoryFile* file) {
  return zlib_filefunc_def{openMemory, readMemory, writeMemory, tellMemory,
                           seekMemory, closeMemory, errorMemory, file};
}

void check(int result, const char* what) {
  if (result != ZIP_OK) throw std::runtime_error(what);
}

uint16_t read16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               (static_cast<unsigned char>(s[at + 1]) << 8));
}

uint32_t read32(const std::string& s, size_t at) {
  return read16(s, at) | (static_cast<uint32_t>(read16(s, at + 2)) << 16);
}

void put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Reads the current member of an open archive.
bool readCurrent(unzFile zip, ZipMember* member) {
  char name[MEMBER_NAME_MAX_CHARS + 1] = {};
  unz_file_info info = {};
  // A member over 64 MiB is refused before any buffer is sized for it.
  if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > READ_MEMBER_MAX_BYTES || unzOpenCurrentFile(zip) != UNZ_OK)
    return false;
  member->name = name;
  member->bytes.resize(info.uncompressed_size);
  const int read = member->bytes.empty()
                       ? 0
                       : unzReadCurrentFile(zip, &member->bytes[0],
                                            static_cast<unsigned>(member->bytes.size()));
  // Closing checks the member's CRC once all of it was read.
  const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  return closed && read == static_cast<int>(member->bytes.size());
}

}  // namespace

ZipEntry storedEntry(std::string name, std::string data) {
  ZipEntry entry(std::move(name), std::move(data));
  entry.deflate = false;
  return entry;
}

std::string buildZip(const std::vector<ZipEntry>& entries) {
  MemoryFile memory;
  zlib_filefunc_def io = memoryIo(&memory);
  zipFile zip = zipOpen2("memory", APPEND_STATUS_CREATE, nullptr, &io);
  if (zip == nullptr) throw std::runtime_error("zipOpen2");
  for (const ZipEntry& entry : entries) {
    zip_fileinfo info = {};
    // A dosDate of 0 means unset and takes DEFAULT_DOS_DATE.
    info.dosDate = entry.dosDate != 0 ? entry.dosDate : DEFAULT_DOS_DATE;
    info.external_fa = entry.externalAttributes;
    const int method = entry.deflate ? Z_DEFLATED : 0;
    const void* extra = entry.localExtra.empty() ? nullptr : entry.localExtra.data();
    // The extra field goes into the local header only; with raw set, minizip stores the data as
    // given instead of compressing it.
    check(zipOpenNewFileInZip2(zip, entry.name.c_str(), &info, extra,
                               static_cast<uInt>(entry.localExtra.size()), nullptr, 0, nullptr,
                               method, Z_DEFAULT_COMPRESSION, entry.raw ? 1 : 0),
          "zipOpenNewFileInZip2");
    if (!entry.data.empty()) {
      check(zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())),
            "zipWriteInFileInZip");
    }
    // A raw entry's uncompressed size and CRC come from declaredSize and declaredCrc, which need
    // not match its data.
    check(entry.raw ? zipCloseFileInZipRaw(zip, entry.declaredSize, entry.declaredCrc)
                    : zipCloseFileInZip(zip),
          "zipCloseFileInZip");
  }
  check(zipClose(zip, nullptr), "zipClose");
  if (memory.failed) throw std::runtime_error("no memory for the archive");
  return memory.bytes;
}

std::string makeZip(const std::vector<ZipMember>& members) {
  std::vector<ZipEntry> entries;
  // Each member goes through ZipEntry's two-argument constructor and keeps that constructor's
  // other settings.
  for (const ZipMember& member : members) entries.emplace_back(member.name, member.bytes);
  return buildZip(entries);
}

std::optional<std::vector<ZipMember>> readZip(const std::string& archive) {
  MemoryFile file;
  file.bytes = archive;
  zlib_filefunc_def io = memoryIo(&file);
  unzFile zip = unzOpen2("memory", &io);
  if (!zip) return std::nullopt;
  std::vector<ZipMember> members;
  bool ok = true;
  // ok ends the loop at the first member that fails to read; that member is still pushed, but the
  // whole result becomes nullopt, while an archive that opens with no members yields an empty
  // vector.
  for (int at = unzGoToFirstFile(zip); ok && at == UNZ_OK; at = unzGoToNextFile(zip)) {
    ZipMember member;
    ok = readCurrent(zip, &member);
    members.push_back(std::move(member));
  }
  unzClose(zip);
  if (!ok) return std::nullopt;
  return members;
}

std::string extraRecord(uint16_t id, const std::string& data) {
  std::string out;
  put16(out, id);
  // Two little-endian 16-bit fields precede the data: for id 0x5455 and 5 data bytes the record
  // starts 55 54 05 00.
  put16(out, static_cast<uint16_t>(data.size()));
  return out + data;
}

std::string extendedTimestamp(uint8_t flags, const std::vector<int32_t>& times) {
  std::string data(1, static_cast<char>(flags));
  for (int32_t time : times) {
    // A negative time keeps its two's-complement bits; flags 1 with time 0x12345678 gives data 01
    // 78 56 34 12.
    const uint32_t value = static_cast<uint32_t>(time);
    put16(data, static_cast<uint16_t>(value & 0xFFFF));
    put16(data, static_cast<uint16_t>(value >> 16));
  }
  return extraRecord(0x5455, data);  // "UT"
}

std::string deflateRaw(const std::string& data) {
  z_stream stream = {};
  // Negative window bits make zlib write raw deflate with no zlib header or trailer, the form zip
  // stores.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

uint32_t crcOf(const std::string& data) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string patched(std::string zip, size_t at, const std::string& bytes) {
  // Overwrites bytes.size() characters from at, so the length stays the same unless the patch runs
  // past the end; an at beyond the end throws.
  zip.replace(at, bytes.size(), bytes);
  return zip;
}

size_t dataOffset(const std::string& zip, size_t index) {
  size_t at = 0;
  for (size_t i = 0;; ++i) {
    // 0x04034b50 is the local file header signature; anything else there throws.
    if (read32(zip, at) != 0x04034b50) throw std::runtime_error("local header");
    // The fixed local header is 30 bytes, followed by the name (length at 26) and the extra field
    // (length at 28); a first member named a.txt with no extra starts its data at 35.
    const size_t start = at + 30 + read16(zip, at + 26) + read16(zip, at + 28);
    if (i == index) return start;
    // The next header follows this member's compressed size, read from offset 18 of its header.
    at = start + read32(zip, at + 18);
  }
}

}  // namespace support
