#pragma once
// The archive object behind a ZipHandle: minizip's reader over its source, the one entry
// open for piecewise memory extraction and the last entry description.
#include <windows.h>

#include <minizip/unzip.h>

#include <cstdint>
#include <memory>
#include <string>

#include "zip/ZipReader.h"
#include "zip/ZipSource.h"

namespace zip {

// An entry description as the archive stores it: the narrow name, times as FILETIME ticks.
struct ZipEntryRecord {
  int32_t index = -1;
  char name[ZIP_NAME_CHARS] = {};
  uint32_t attributes = 0;
  uint64_t accessTime = 0;
  uint64_t creationTime = 0;
  uint64_t writeTime = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint32_t crc32 = 0;
};

// The stored name (ANSI code page) in UTF-16, cut at a character edge to the 258
// characters callers are given, the rest of the field zero.
void zipNameToWide(const char* stored, wchar_t (&wide)[ZIP_NAME_CHARS]);

inline FILETIME zipFileTime(uint64_t ticks) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  int32_t Open(const void* source, uint32_t length, int32_t mode);
  int32_t GetEntry(int32_t index, ZipEntryRecord* entry);
  int32_t Find(const wchar_t* name, bool ignoreCase, int32_t* index, ZipEntryRecord* entry);
  int32_t Extract(int32_t index, void* target, uint32_t length, int32_t mode, uint32_t* delivered);
  int32_t Close();

 private:
  int32_t entryCount() const;
  int32_t moveTo(int32_t index);
  int32_t describe(int32_t index, ZipEntryRecord* entry);
  void closeOpenEntry();
  bool copyEntryData(const ZipEntryRecord& entry, HANDLE out);
  int32_t extractToHandle(const ZipEntryRecord& entry, HANDLE target);
  int32_t extractToFile(const ZipEntryRecord& entry, const wchar_t* target);
  int32_t extractToMemory(int32_t index, void* buffer, uint32_t length, uint32_t* delivered);
  int32_t failOpenEntry();

  unzFile reader = nullptr;
  int32_t openEntry = -1;       // entry open for piecewise memory extraction
  ZipEntryRecord cachedEntry;
  int32_t cachedIndex = -1;
  std::wstring rootDir;         // current folder at open, ending in a backslash
  std::unique_ptr<ZipSource> source;
  int32_t readerIndex = -1;     // minizip's current entry; -1 when not known
  uint32_t openEntrySize = 0;   // declared size of the open entry
  uint32_t openEntryRead = 0;   // bytes of it delivered so far
  bool openEntryDone = false;   // all of it delivered and checked; the next call ends it
};

}  // namespace zip
