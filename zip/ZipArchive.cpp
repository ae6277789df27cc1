/*
 * Implements the archive object over minizip's unzip reader. Open wraps a handle, a file or a
 * memory block in a ZipSource, binds its callbacks and opens the reader; GetEntry and Find then
 * describe entries, and Close releases everything. minizip keeps one current entry and moves only
 * forward or back to the first, so readerIndex mirrors its position and moveTo walks from there,
 * with -1 forcing a restart. The last description is cached by index, and GetEntry ends any
 * piecewise memory extraction through closeOpenEntry before describing.
 */
#include "zip/ZipArchive.h"

#include <cwchar>
#include <vector>

#include "base/CodePage.h"
#include "base/portable/FixedText.h"
#include "zip/portable/ZipRecords.h"

namespace zip {

namespace {

// The longest name Find looks for, in characters.
constexpr size_t FIND_NAME_MAX_CHARS = 255;
// Entry names reach callers with at most this many characters.
constexpr size_t DELIVERED_NAME_CHARS = ZIP_NAME_CHARS - 2;

// A name to look up, in the ANSI code page with every backslash turned into a slash.
std::string lookupName(const wchar_t* name) {
  // Comparison is done on the ANSI bytes, the same form in which minizip reports stored names.
  std::string narrow = base::utf16ToAnsi(name);
  for (char& c : narrow) {
    if (c == '\\') c = '/';
  }
  return narrow;
}

// The current folder with a separator at its end; empty when it cannot be read, and
// then relative targets are refused rather than put at the drive's root.
std::wstring currentFolder() {
  // GetCurrentDirectoryW returns the length without the terminator when the path fits and the
  // needed size otherwise, so a result of MAX_PATH or more means it did not fit.
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  std::wstring root(folder, length);
  if (root.back() != L'\\' && root.back() != L'/') root += L'\\';
  return root;
}

// Why minizip refused the source, told from the source's last bytes.
int32_t openFailure(ZipSource& source) {
  uint64_t size = 0;
  if (!source.size(&size)) return OPEN_FAILED_READ;
  // Only the last END_SEARCH_MAX_BYTES bytes, or the whole source when it is smaller, go to
  // classifyOpenFailure. An empty source or a short read counts as a read failure.
  const size_t tailLength = size < END_SEARCH_MAX_BYTES ? static_cast<size_t>(size)
                                                               : END_SEARCH_MAX_BYTES;
  std::vector<unsigned char> tail(tailLength);
  if (tailLength == 0 ||
      source.readAt(size - tailLength, tail.data(), static_cast<uint32_t>(tailLength)) !=
          static_cast<int64_t>(tailLength)) {
    return OPEN_FAILED_READ;
  }
  return classifyOpenFailure(tail.data(), tailLength, size);
}

uint64_t dosTimeTicks(uLong dosDate) {
  FILETIME time = {};
  // The DOS date is the high word and the time is the low word. A value that does not convert
  // gives 0 ticks.
  if (!DosDateTimeToFileTime(HIWORD(dosDate), LOWORD(dosDate), &time)) return 0;
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Only ASCII letters are folded; every other byte of the ANSI name must match exactly.
char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The caller ensures both names have the same length, so stored is read only as far as wanted.
bool sameName(const std::string& wanted, const char* stored, bool ignoreCase) {
  for (size_t i = 0; i < wanted.size(); ++i) {
    const char a = ignoreCase ? foldAscii(wanted[i]) : wanted[i];
    const char b = ignoreCase ? foldAscii(stored[i]) : stored[i];
    if (a != b) return false;
  }
  return true;
}

}  // namespace

void zipNameToWide(const char* stored, wchar_t (&wide)[ZIP_NAME_CHARS]) {
  // The whole field is zeroed first, so whatever copyToField does not fill stays zero. It is given
  // only DELIVERED_NAME_CHARS + 1 elements to fill.
  wmemset(wide, L'\0', ZIP_NAME_CHARS);
  base::copyToField(wide, DELIVERED_NAME_CHARS + 1, base::ansiToUtf16(stored));
}

ZipArchive::~ZipArchive() { Close(); }

int32_t ZipArchive::Open(const void* from, uint32_t length, int32_t mode) {
  // An archive is opened only once; Close must come before the next Open.
  if (reader != nullptr || openEntry != -1) return ZIP_ERR_ALREADY_OPEN;
  rootDir = currentFolder();

  std::unique_ptr<ZipSource> opened;
  switch (mode) {
    case ZIP_MODE_HANDLE: {
      // The caller's handle is duplicated so the archive owns and closes its own copy. The
      // handle's current file position becomes the offset where the archive's data begins.
      HANDLE given = const_cast<HANDLE>(from);
      if (GetFileType(given) != FILE_TYPE_DISK) return ZIP_ERR_NOT_DISK_FILE;
      HANDLE copy = nullptr;
      if (!DuplicateHandle(GetCurrentProcess(), given, GetCurrentProcess(), &copy, 0, FALSE,
                           DUPLICATE_SAME_ACCESS)) {
        return ZIP_ERR_DUPLICATE;
      }
      base::UniqueHandle file(copy);
      LARGE_INTEGER zero = {}, start = {};
      if (!SetFilePointerEx(file.get(), zero, &start, FILE_CURRENT)) return OPEN_FAILED_READ;
      opened = makeFileSource(std::move(file), static_cast<uint64_t>(start.QuadPart));
      break;
    }
    case ZIP_MODE_FILE: {
      const wchar_t* name = static_cast<const wchar_t*>(from);
      if (name == nullptr) return ZIP_ERR_FILE;
      base::UniqueHandle file(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file.valid()) return ZIP_ERR_FILE;
      opened = makeFileSource(std::move(file), 0);
      break;
    }
    case ZIP_MODE_MEMORY:
      // A null pointer is accepted only for an empty block.
      if (from == nullptr && length != 0) return ZIP_ERR_ARGS;
      opened = makeMemorySource(from, length);
      break;
    default:
      return ZIP_ERR_ARGS;
  }

  zlib_filefunc_def functions = {};
  opened->bind(&functions);
  // The name is empty because all reading goes through the bound source callbacks.
  unzFile archive = unzOpen2("", &functions);
  // On failure, opened is destroyed at return and reader and source stay unset, so Open can be
  // tried again.
  if (archive == nullptr) return openFailure(*opened);
  reader = archive;
  source = std::move(opened);
  readerIndex = 0;  // minizip starts at the first entry
  return ZIP_OK;
}

int32_t ZipArchive::entryCount() const {
  unz_global_info info = {};
  // Returns 0 both when there is no reader and when the directory cannot be read.
  if (reader == nullptr || unzGetGlobalInfo(reader, &info) != UNZ_OK) return 0;
  return static_cast<int32_t>(info.number_entry);
}

int32_t ZipArchive::moveTo(int32_t index) {
  // minizip cannot step back, so a lower index or an unknown position restarts at the first entry.
  // For example, going from 5 to 3 means going to 0 and then stepping three times.
  if (readerIndex < 0 || index < readerIndex) {
    readerIndex = -1;
    if (unzGoToFirstFile(reader) != UNZ_OK) return ZIP_ERR_CORRUPT;
    readerIndex = 0;
  }
  while (readerIndex < index) {
    if (unzGoToNextFile(reader) != UNZ_OK) {
      // After a failed step the position is unknown, so the next moveTo starts over.
      readerIndex = -1;
      return ZIP_ERR_CORRUPT;
    }
    ++readerIndex;
  }
  return ZIP_OK;
}

void ZipArchive::closeOpenEntry() {
  // When openEntryDone is set, extractToMemory has already closed the data, so it is not closed
  // again.
  if (openEntry != -1 && !openEntryDone) unzCloseCurrentFile(reader);
  openEntry = -1;
  openEntryDone = false;
}

int32_t ZipArchive::describe(int32_t index, ZipEntryRecord* entry) {
  const int32_t moved = moveTo(index);
  if (moved != ZIP_OK) return moved;
  ZipEntryRecord record;
  unz_file_info info = {};
  // record.name starts zeroed and is given one element less than its size, so the name always ends
  // in a terminator and longer names are cut.
  if (unzGetCurrentFileInfo(reader, &info, record.name, ZIP_NAME_CHARS - 1, nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return ZIP_ERR_CORRUPT;
  }
  // Opening the entry's data checks its local header against the directory record.
  if (unzOpenCurrentFile(reader) != UNZ_OK) return ZIP_ERR_CORRUPT;
  // Called with no buffer, this returns the length of the local extra field; the second call fills
  // it. The entry is closed before either result is checked, so no failure leaves it open.
  const int extraLength = unzGetLocalExtrafield(reader, nullptr, 0);
  std::vector<unsigned char> extra(extraLength > 0 ? static_cast<size_t>(extraLength) : 0);
  const int extraRead =
      extra.empty() ? 0 : unzGetLocalExtrafield(reader, extra.data(), static_cast<unsigned>(extra.size()));
  unzCloseCurrentFile(reader);
  if (extraLength < 0 || extraRead != static_cast<int>(extra.size())) return ZIP_ERR_READ;

  record.index = index;
  record.attributes = windowsAttributes(static_cast<uint32_t>(info.external_fa));
  const uint64_t dosTime = dosTimeTicks(info.dosDate);
  // All three times start as the DOS modification time. An extended-timestamp field in the local
  // header replaces whichever times it holds.
  record.accessTime = record.creationTime = record.writeTime = dosTime;
  ExtendedTimes times;
  if (findExtendedTimes(extra.data(), extra.size(), &times)) {
    if (times.hasWrite) record.writeTime = unixTimeToFileTimeTicks(times.write);
    if (times.hasAccess) record.accessTime = unixTimeToFileTimeTicks(times.access);
    if (times.hasCreation) record.creationTime = unixTimeToFileTimeTicks(times.creation);
  }
  // Sizes and the CRC are kept in 32 bits.
  record.compressedSize = static_cast<uint32_t>(info.compressed_size);
  record.uncompressedSize = static_cast<uint32_t>(info.uncompressed_size);
  record.crc32 = static_cast<uint32_t>(info.crc);
  *entry = record;
  return ZIP_OK;
}

int32_t ZipArchive::GetEntry(int32_t index, ZipEntryRecord* entry) {
  if (reader == nullptr) return ZIP_ERR_ARGS;
  const int32_t count = entryCount();
  // An index of -1 is allowed and asks for the entry count rather than an entry.
  if (index < -1 || index >= count) return ZIP_ERR_ARGS;
  // Any piecewise memory extraction ends here, even when the cached record is returned.
  closeOpenEntry();
  if (index != -1 && index == cachedIndex) {
    *entry = cachedEntry;
    return ZIP_OK;
  }
  if (index == -1) {
    *entry = ZipEntryRecord();
    // With index -1 the record is empty except for index, which carries the count.
    entry->index = count;
    return ZIP_OK;
  }
  ZipEntryRecord record;
  const int32_t described = describe(index, &record);
  if (described != ZIP_OK) return described;
  cachedEntry = record;
  cachedIndex = index;
  *entry = record;
  return ZIP_OK;
}

int32_t ZipArchive::Find(const wchar_t* name, bool ignoreCase, int32_t* index, ZipEntryRecord* entry) {
  *index = -1;
  if (reader == nullptr) return ZIP_ERR_ARGS;
  // A name longer than FIND_NAME_MAX_CHARS is reported as not found rather than as an argument
  // error.
  if (wcslen(name) > FIND_NAME_MAX_CHARS) return ZIP_ERR_NOT_FOUND;
  const std::string wanted = lookupName(name);

  unz_file_pos before = {};
  // The position is saved so that a failed search can put the reader back where it was.
  const bool haveBefore = readerIndex >= 0 && unzGetFilePos(reader, &before) == UNZ_OK;
  const int32_t indexBefore = readerIndex;
  const int32_t count = entryCount();
  int32_t found = -1;
  // Entries are read in order from the first. The loop stops at the first match or at a read
  // failure; a failure with no match counts as not found.
  for (int32_t i = 0; i < count && found < 0; ++i) {
    if ((i == 0 ? unzGoToFirstFile(reader) : unzGoToNextFile(reader)) != UNZ_OK) break;
    readerIndex = i;
    unz_file_info info = {};
    char stored[ZIP_NAME_CHARS] = {};
    if (unzGetCurrentFileInfo(reader, &info, stored, ZIP_NAME_CHARS - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
      break;
    }
    // A stored name longer than the buffer cannot be one of the names looked up.
    if (info.size_filename < ZIP_NAME_CHARS && info.size_filename == wanted.size() &&
        sameName(wanted, stored, ignoreCase)) {
      found = i;
    }
  }
  if (found < 0) {
    readerIndex = -1;
    // If the old position cannot be restored, readerIndex stays -1 and the next moveTo starts
    // over.
    if (haveBefore && unzGoToFilePos(reader, &before) == UNZ_OK) readerIndex = indexBefore;
    return ZIP_ERR_NOT_FOUND;
  }
  closeOpenEntry();
  // readerIndex already equals found, so describe needs no walk. *index is set only when the
  // description succeeds.
  const int32_t described = GetEntry(found, entry);
  if (described == ZIP_OK) *index = found;
  return described;
}

// Also run by the destructor; afterwards Open may be called again.
int32_t ZipArchive::Close() {
  closeOpenEntry();
  if (reader != nullptr) unzClose(reader);
  reader = nullptr;
  source.reset();
  readerIndex = -1;
  cachedIndex = -1;
  return ZIP_OK;
}

}  // namespace zip
