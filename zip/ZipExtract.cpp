/*
 * Extracts entries of an open ZipArchive to a handle, a file or memory. Handle and file targets
 * get the whole entry in one call through copyEntryData, which streams it in pieces and succeeds
 * only when minizip's CRC check and the byte count both agree. File targets are written to a
 * temporary file first, which is then moved into place. Memory extraction is spread over several
 * calls: openEntry, openEntrySize, openEntryRead and openEntryDone carry the entry from one call
 * to the next until a final call ends it.
 */
#include "zip/ZipArchive.h"

#include <cwchar>
#include <vector>

#include "zip/portable/ZipEntryName.h"

namespace zip {

namespace {

// Extraction to files and handles moves the data in pieces of this size.
constexpr unsigned FILE_PIECE_BYTES = 0x4000;
// Only these attributes of the entry are given to the extracted file.
constexpr DWORD FILE_ATTRIBUTES_SETTABLE =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
constexpr wchar_t TEMP_FILE_PREFIX[] = L"zx";

// A zero time (a DOS date that does not convert) leaves that time of the file as it is.
void applyTimes(HANDLE file, const ZipEntryRecord& entry) {
  const FILETIME creation = zipFileTime(entry.creationTime);
  const FILETIME access = zipFileTime(entry.accessTime);
  const FILETIME write = zipFileTime(entry.writeTime);
  SetFileTime(file, &creation, &access, &write);
}

DWORD fileAttributes(uint32_t entryAttributes) {
  const DWORD kept = entryAttributes & FILE_ATTRIBUTES_SETTABLE;
  return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// True for a leading slash or backslash or a drive letter with a colon, so "C:name" also counts as
// absolute.
bool isAbsolute(const wchar_t* path) { return isSeparator(path[0]) || (path[0] != L'\0' && path[1] == L':'); }

size_t lastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\"); }

}  // namespace

int32_t ZipArchive::Extract(int32_t index, void* target, uint32_t length, int32_t mode, uint32_t* delivered) {
  if (delivered != nullptr) *delivered = 0;
  if (reader == nullptr) return ZIP_ERR_ARGS;
  // Memory mode skips closeOpenEntry so that successive calls continue the same entry.
  if (mode == ZIP_MODE_MEMORY) return extractToMemory(index, target, length, delivered);
  if (mode != ZIP_MODE_HANDLE && mode != ZIP_MODE_FILE) return ZIP_ERR_ARGS;

  closeOpenEntry();
  if (index < 0 || index >= entryCount()) return ZIP_ERR_ARGS;
  ZipEntryRecord entry;
  int32_t result = GetEntry(index, &entry);
  // GetEntry may answer from its cache without moving the reader, so moveTo puts minizip on the
  // entry before its data is read.
  if (result == ZIP_OK) result = moveTo(index);
  if (result != ZIP_OK) return result;

  // Directory entries carry no data. In file mode the folder is created under the folder of the
  // open when its name passes isSafeEntryName; in every mode the call succeeds.
  if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
    if (mode == ZIP_MODE_FILE) {
      wchar_t name[ZIP_NAME_CHARS];
      zipNameToWide(entry.name, name);
      if (!rootDir.empty() && isSafeEntryName(name, rootDir.size())) {
        ZipEnsureDirectory(rootDir.c_str(), name);
      }
    }
    return ZIP_OK;
  }
  if (mode == ZIP_MODE_HANDLE) return extractToHandle(entry, static_cast<HANDLE>(target));
  return extractToFile(entry, static_cast<const wchar_t*>(target));
}

bool ZipArchive::copyEntryData(const ZipEntryRecord& entry, HANDLE out) {
  // The current entry is opened here, so the reader must already be on it.
  if (unzOpenCurrentFile(reader) != UNZ_OK) return false;
  std::vector<char> piece(FILE_PIECE_BYTES);
  uint64_t total = 0;
  bool ok = true;
  for (;;) {
    const int got = unzReadCurrentFile(reader, piece.data(), FILE_PIECE_BYTES);
    // A return of 0 marks the end of the data, and a negative one an inflate error.
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    DWORD written = 0;
    if (!WriteFile(out, piece.data(), static_cast<DWORD>(got), &written, nullptr) ||
        written != static_cast<DWORD>(got)) {
      ok = false;
      break;
    }
    total += static_cast<uint64_t>(got);
  }
  // After a full read minizip compares the CRC when the entry is closed.
  const int closed = unzCloseCurrentFile(reader);
  // The delivered byte count must also match the size the directory declared.
  return ok && closed == UNZ_OK && total == entry.uncompressedSize;
}

int32_t ZipArchive::extractToHandle(const ZipEntryRecord& entry, HANDLE target) {
  if (target == nullptr || target == INVALID_HANDLE_VALUE) return ZIP_ERR_FILE;
  if (!copyEntryData(entry, target)) return ZIP_ERR_WRITE;
  // Times are set only on disk files. The data is written at the handle's current position.
  if (GetFileType(target) == FILE_TYPE_DISK) applyTimes(target, entry);
  return ZIP_OK;
}

int32_t ZipArchive::extractToFile(const ZipEntryRecord& entry, const wchar_t* target) {
  if (target == nullptr || target[0] == L'\0' || wcslen(target) > PATH_MAX_CHARS) return ZIP_ERR_FILE;
  std::wstring path(target);
  if (!isAbsolute(target)) {
    // Relative targets are often entry names: they stay below the folder of the open.
    if (rootDir.empty() || !isSafeEntryName(path, rootDir.size())) return ZIP_ERR_FILE;
    // Parent folders named in the relative path are created under rootDir before the file itself.
    const size_t cut = lastSeparator(path);
    if (cut != std::wstring::npos) ZipEnsureDirectory(rootDir.c_str(), path.substr(0, cut).c_str());
    path = rootDir + path;
  }
  const DWORD existing = GetFileAttributesW(path.c_str());
  // An existing read-only file, or a folder at the path, is not replaced.
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    return ZIP_ERR_FILE;
  }

  // The data goes to a new file beside the target, which takes its place only when the
  // whole entry was written and its CRC checked out; a failure keeps the old target.
  const size_t cut = lastSeparator(path);
  // The temporary file goes in the target's own folder, or "." when the path has no separator.
  const std::wstring folder = cut == std::wstring::npos ? std::wstring(L".") : path.substr(0, cut + 1);
  wchar_t temp[MAX_PATH] = {};
  // With a unique value of 0, GetTempFileNameW creates the empty file itself. That is why it is
  // opened with TRUNCATE_EXISTING and deleted on every failure after this point.
  if (GetTempFileNameW(folder.c_str(), TEMP_FILE_PREFIX, 0, temp) == 0) return ZIP_ERR_FILE;
  base::UniqueHandle out(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.valid()) {
    DeleteFileW(temp);
    return ZIP_ERR_FILE;
  }
  const bool written = copyEntryData(entry, out.get());
  // Times are set while the handle is still open, and the handle is closed before the move.
  if (written) applyTimes(out.get(), entry);
  out.reset();
  if (!written) {
    DeleteFileW(temp);
    return ZIP_ERR_WRITE;
  }
  if (!MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temp);
    return ZIP_ERR_FILE;
  }
  // Attributes are applied after the move, with FILE_ATTRIBUTE_NORMAL when the entry has none of
  // the settable ones.
  SetFileAttributesW(path.c_str(), fileAttributes(entry.attributes));
  return ZIP_OK;
}

int32_t ZipArchive::failOpenEntry() {
  // The close is skipped when minizip has already closed the entry.
  if (!openEntryDone) unzCloseCurrentFile(reader);
  openEntry = -1;
  openEntryDone = false;
  return ZIP_ERR_INFLATE;
}

// Example: a 10-byte entry read with length 4 gives 4, 4 and 2 bytes, each returning ZIP_MORE. The
// third call also closes the entry and checks its CRC, and a fourth call returns ZIP_OK with
// nothing delivered. An empty entry returns ZIP_OK on its first call.
int32_t ZipArchive::extractToMemory(int32_t index, void* buffer, uint32_t length, uint32_t* delivered) {
  if (buffer == nullptr || length == 0) return ZIP_ERR_ARGS;
  // Asking for a different index abandons the entry in progress and starts the new one.
  if (index != openEntry) {
    closeOpenEntry();
    if (index < 0 || index >= entryCount()) return ZIP_ERR_ARGS;
    unz_file_info info = {};
    // Entries larger than ZIP_MEMORY_ENTRY_MAX_BYTES are refused for memory extraction.
    if (moveTo(index) != ZIP_OK ||
        unzGetCurrentFileInfo(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > ZIP_MEMORY_ENTRY_MAX_BYTES || unzOpenCurrentFile(reader) != UNZ_OK) {
      return ZIP_ERR_INFLATE;
    }
    openEntry = index;
    openEntrySize = static_cast<uint32_t>(info.uncompressed_size);
    openEntryRead = 0;
    openEntryDone = false;
  }
  if (openEntryDone) {
    closeOpenEntry();
    return ZIP_OK;
  }

  // The request never exceeds the declared size, so the final piece is exactly what remains.
  const uint32_t left = openEntrySize - openEntryRead;
  const uint32_t wanted = length < left ? length : left;
  const int got = wanted == 0 ? 0 : unzReadCurrentFile(reader, buffer, wanted);
  // Data that ends before its declared size is as broken as data that fails to inflate.
  if (got < 0 || static_cast<uint32_t>(got) != wanted) return failOpenEntry();
  openEntryRead += wanted;
  if (openEntryRead == openEntrySize) {
    // The flag is set before the close is checked, so failOpenEntry does not close the entry a
    // second time.
    openEntryDone = true;  // minizip has closed it, whatever its verdict
    if (unzCloseCurrentFile(reader) != UNZ_OK) return failOpenEntry();
    if (wanted == 0) {
      closeOpenEntry();
      return ZIP_OK;
    }
  }
  if (delivered != nullptr) *delivered = wanted;
  return ZIP_MORE;
}

}  // namespace zip
