#pragma once
// The program's one way of reading ZIP archives: a handle over minizip with numeric
// results, three kinds of source and target (an open file handle, a file name, a memory
// block), entry descriptions with Windows attributes and times, extraction to a file
// that takes the entry's attributes and times, and piecewise extraction into memory.
// Shared by the client and the updater; depends on nothing of the client. minizip's
// zip.h defines ZIP_OK as a macro: the two headers do not go in one source file.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "zip/portable/ZipEntryName.h"

namespace zip {

// Source and target kinds, one numbering for opening and extracting.
enum : int32_t {
  ZIP_MODE_HANDLE = 1,  // an open Windows file handle
  ZIP_MODE_FILE = 2,    // a file name (wide text)
  ZIP_MODE_MEMORY = 3,  // a memory block and its length
};

// Results.
enum : int32_t {
  ZIP_OK = 0,
  ZIP_ERR_DUPLICATE = 0x100,       // duplicating the source handle failed
  ZIP_ERR_FILE = 0x200,            // opening or creating a file failed, or an unsafe target
  ZIP_ERR_WRITE = 0x400,           // extraction to a file or handle failed (read, inflate, CRC, write)
  ZIP_ERR_NOT_FOUND = 0x500,       // no entry of that name
  ZIP_MORE = 0x600,                // memory extraction delivered bytes; the entry stays open
  ZIP_ERR_CORRUPT = 0x700,         // the entry's local header does not check out
  ZIP_ERR_READ = 0x800,            // reading the entry's local header data failed
  ZIP_ERR_ARGS = 0x10000,          // null handle, unknown mode, index out of range
  ZIP_ERR_MODE = 0x80000,          // a handle of another kind
  ZIP_ERR_ALREADY_OPEN = 0x1000000,
  ZIP_ERR_NOT_DISK_FILE = 0x2000000,
  ZIP_ERR_INFLATE = 0x5000000,     // memory extraction failed: read, inflate, short data or CRC
};

// An entry larger than this is never extracted into memory; list and update packages
// are far smaller, and callers size their buffers from the declared size.
constexpr uint32_t ZIP_MEMORY_ENTRY_MAX_BYTES = 64u * 1024u * 1024u;

constexpr int32_t ZIP_HANDLE_KIND_ARCHIVE = 1;
constexpr size_t ZIP_NAME_CHARS = 260;

struct ZipEntryInfo {
  int32_t index;                 // the entry's index; the count when index -1 was asked
  wchar_t name[ZIP_NAME_CHARS];  // from the ANSI code page, at most 258 characters
  uint32_t attributes;           // Windows file attributes
  FILETIME accessTime;
  FILETIME creationTime;
  FILETIME writeTime;
  uint32_t compressedSize;
  uint32_t uncompressedSize;
  uint32_t crc32;                // CRC-32 of the extracted bytes, as the archive records it
};

class ZipArchive;

struct ZipHandle {
  int32_t kind = 0;  // ZIP_HANDLE_KIND_ARCHIVE; any other value answers ZIP_ERR_MODE
  std::unique_ptr<ZipArchive> archive;
  ZipHandle();
  ~ZipHandle();
};

// The result of the last call in the process (for a failed open, its reason). Calls on
// other threads overwrite it; it serves diagnosis only.
extern std::atomic<int32_t> ZipLastError;

// Opens an archive; null on failure (reason in ZipLastError: a result code, or -1/-103
// when the archive itself does not open). Mode 1 reads a duplicate of `source` from its
// current position; mode 2 keeps the file open, shared for reading only, until closed;
// mode 3 reads the `length` bytes at `source` in place until closed.
ZipHandle* ZipOpenArchive(const void* source, uint32_t length, int32_t mode);

// Index -1: the entry count in `info->index`, all else empty. Written only on ZIP_OK.
int32_t ZipGetEntry(ZipHandle* handle, int32_t index, ZipEntryInfo* info);

// Finds `name` (backslashes match slashes; ASCII letters folded when `ignoreCase`).
// Absent: ZIP_ERR_NOT_FOUND and `*index` = -1.
int32_t ZipFindEntry(ZipHandle* handle, const wchar_t* name, bool ignoreCase, int32_t* index,
                     ZipEntryInfo* info);

// Extracts entry `index` to a handle (mode 1), a file (mode 2) or, piece by piece, into a
// buffer of `length` bytes (mode 3; ZIP_MORE while bytes come, then ZIP_OK). A relative
// file target is taken below the folder that was current at open and must pass
// isSafeEntryName. A file target is written beside itself and put in place only
// when the whole entry checked out. `delivered`, when given, receives the bytes placed
// in the buffer by this call (0 on failure).
int32_t ZipExtractEntry(ZipHandle* handle, int32_t index, void* target, uint32_t length,
                        int32_t mode, uint32_t* delivered = nullptr);

// Reads entry `index` whole into `bytes` by memory extraction, when its declared size is at
// most maxBytes (else ZIP_ERR_ARGS). ZIP_OK, or the result that stopped it with `bytes`
// empty; data that ends before or runs past the declared size is ZIP_ERR_INFLATE.
int32_t ZipReadEntry(ZipHandle* handle, int32_t index, uint32_t maxBytes, std::string& bytes);

// Closes the archive and frees the handle.
int32_t ZipCloseArchive(ZipHandle* handle);

// Makes `root` + `path` level by level; existing folders are no error, failures ignored.
void ZipEnsureDirectory(const wchar_t* root, const wchar_t* path);

// Scoped owner of an open archive.
struct ZipHandleCloser {
  void operator()(ZipHandle* handle) const { ZipCloseArchive(handle); }
};
using ZipHandlePtr = std::unique_ptr<ZipHandle, ZipHandleCloser>;

}  // namespace zip
