/*
 * Implements the file helpers over Win32 calls, with scoped handles closing every file and search
 * on each return. Whole-file writes share one private writer that keeps the failing step's error
 * for GetLastError. replaceWholeFile builds on it: it writes a flushed ".new" file beside the
 * target and renames it over the target, trying again while the target is in use. Folder removal
 * walks entries through IFolderCalls, so the same recursion runs on the system's calls or on a
 * test's. It clears read-only bits and removes links without entering them.
 */
#include "base/Files.h"

#include "base/HandleOwner.h"

namespace base {

namespace {

// The long-path limit of a module file name.
constexpr size_t MODULE_PATH_MAX_CHARS = 32768;
// With IN_USE_WAIT_MS of 2000, this pause lets the rename be tried about a hundred times at most.
constexpr DWORD IN_USE_RETRY_PAUSE_MS = 20;

// Clearing the half-made file must not hide why the step failed.
bool failReplace(const std::wstring& fresh, DWORD error) {
  DeleteFileW(fresh.c_str());
  SetLastError(error);
  return false;
}

bool isDots(const wchar_t* name) {
  return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

// Removes one entry found in a folder: files and links go as they are, real folders
// after their contents, down to REMOVE_FOLDER_MAX_DEPTH below the one removed.
void removeEntry(IFolderCalls& calls, const std::wstring& path, DWORD attributes, int depth) {
  // DeleteFileW refuses a read-only file, so that bit alone is cleared first and the other
  // attributes are kept.
  if (attributes & FILE_ATTRIBUTE_READONLY)
    calls.setAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    calls.deleteFile(path);
    return;
  }
  // A junction or a folder link: RemoveDirectoryW removes the link, not its target.
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // The root comes in at depth 0 and its entries at 1. A folder at depth 33 is removed without
  // being listed, so if it holds anything it stays, and so does every folder above it.
  if (!link && depth <= REMOVE_FOLDER_MAX_DEPTH) {
    for (const IFolderCalls::Entry& entry : calls.entries(path))
      removeEntry(calls, path + L"\\" + entry.name, entry.attributes, depth + 1);
  }
  // The result of each removal is ignored; the callers decide success by looking again afterwards.
  calls.removeFolder(path);
}

class SystemFolderCalls : public IFolderCalls {
 public:
  DWORD attributes(const std::wstring& path) override { return GetFileAttributesW(path.c_str()); }

  std::vector<Entry> entries(const std::wstring& folder) override {
    std::vector<Entry> found;
    WIN32_FIND_DATAW data;
    // A folder that cannot be searched yields no entries, so removeEntry then only tries to remove
    // it.
    const UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!search) return found;
    do {
      if (!isDots(data.cFileName)) found.push_back(Entry{data.cFileName, data.dwFileAttributes});
    } while (FindNextFileW(search.get(), &data));
    return found;
  }

  void setAttributes(const std::wstring& path, DWORD attributes) override {
    SetFileAttributesW(path.c_str(), attributes);
  }
  void deleteFile(const std::wstring& path) override { DeleteFileW(path.c_str()); }
  void removeFolder(const std::wstring& path) override { RemoveDirectoryW(path.c_str()); }
};

// Creates or empties path and writes bytes, flushed to the disk when asked; false, with
// the failing step's error for GetLastError(), on any failure.
bool writeFile(const std::wstring& path, const std::string& bytes, bool flush) {
  // Share mode 0 keeps any other opener out while writing, and CREATE_ALWAYS empties an existing
  // file.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  DWORD error = ERROR_SUCCESS;
  // A short write without an error still fails, reported as ERROR_WRITE_FAULT.
  if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    error = GetLastError();
  else if (written != bytes.size())
    error = ERROR_WRITE_FAULT;
  else if (flush && !FlushFileBuffers(file.get()))
    error = GetLastError();
  // A failed close can lose written data: it counts as a failed write.
  if (!CloseHandle(file.release()) && error == ERROR_SUCCESS) error = GetLastError();
  // Set on success too, so GetLastError then reads ERROR_SUCCESS.
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

}  // namespace

bool pathExists(const std::wstring& path) {
  // GetFileAttributesW fails for any reason, access denied included, so each of these three tests
  // reads such a path as absent.
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool folderExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileRead readWholeFile(const std::wstring& path, DWORD shareMode, size_t maxBytes,
                       std::string& bytes) {
  bytes.clear();
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    // Only not-found errors mean ABSENT; access denied or a sharing violation give UNREADABLE.
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? FileRead::ABSENT
                                                                            : FileRead::UNREADABLE;
  }
  LARGE_INTEGER size;
  // The size is checked before anything is allocated, so with maxBytes 1024 a file of 1025 bytes
  // gives UNREADABLE with bytes empty.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > maxBytes)
    return FileRead::UNREADABLE;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  // ReadFile may return fewer bytes than asked, so it loops. A read of 0 before the end means the
  // file got shorter, and the partial bytes are dropped.
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &got,
                  nullptr) ||
        got == 0) {
      bytes.clear();
      return FileRead::UNREADABLE;
    }
    done += got;
  }
  return FileRead::OK;
}

bool writeWholeFile(const std::wstring& path, const std::string& bytes) {
  return writeFile(path, bytes, false);
}

bool writeWholeFileFlushed(const std::wstring& path, const std::string& bytes) {
  return writeFile(path, bytes, true);
}

bool replaceWholeFile(const std::wstring& path, const std::string& bytes, DWORD inUseWaitMs) {
  // The new file sits in the same folder, so the rename stays on one volume; a ".new" file left
  // from an earlier failure is overwritten.
  const std::wstring fresh = path + L".new";
  if (!writeWholeFileFlushed(fresh, bytes)) return failReplace(fresh, GetLastError());
  // Unsigned subtraction of tick counts stays right across the counter's wraparound.
  const DWORD start = GetTickCount();
  for (;;) {
    // MOVEFILE_WRITE_THROUGH returns only once the rename has reached the disk.
    if (MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    // Only these two errors are retried; with inUseWaitMs 0 there is a single try, and any other
    // error fails at once.
    const bool inUse = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!inUse || GetTickCount() - start >= inUseWaitMs) return failReplace(fresh, error);
    Sleep(IN_USE_RETRY_PAUSE_MS);
  }
}

bool removeFolderTree(const std::wstring& folder) {
  SystemFolderCalls calls;
  return removeFolderTree(folder, calls);
}

bool removeFolderTree(const std::wstring& folder, IFolderCalls& calls) {
  const DWORD attributes = calls.attributes(folder);
  // A folder already gone counts as removed; a file of that name is refused.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  removeEntry(calls, folder, attributes, 0);
  // Success is judged by whether the folder is still there, since removeEntry ignores each call's
  // result.
  return calls.attributes(folder) == INVALID_FILE_ATTRIBUTES;
}

std::wstring modulePath(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return std::wstring();
    // A name that fills the buffer exactly may have been cut, so only a length below the buffer
    // size is taken as whole.
    if (n < path.size()) return path.substr(0, n);
    // The name was cut to fit: try again with room for a long path.
    if (path.size() >= MODULE_PATH_MAX_CHARS) return std::wstring();
    // The sizes go 260, 520, ... up to 33280; once a buffer of at least MODULE_PATH_MAX_CHARS
    // still fills up, the result is empty.
    path.resize(path.size() * 2);
  }
}

std::wstring shortPathOf(const std::wstring& path) {
  // Without a buffer the call answers the size needed with the NUL, and with one the length
  // without it. A second answer of at least needed means the answer grew between the calls.
  const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (needed == 0) return std::wstring();
  std::wstring shortPath(needed, L'\0');
  const DWORD written = GetShortPathNameW(path.c_str(), &shortPath[0], needed);
  if (written == 0 || written >= needed) return std::wstring();
  shortPath.resize(written);
  return shortPath;
}

bool removeFolderContents(const std::wstring& folder) {
  SystemFolderCalls calls;
  // An empty path is refused before it becomes the search "\*", which would list the root of the
  // current drive.
  if (folder.empty()) return false;
  const DWORD attributes = calls.attributes(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  for (const IFolderCalls::Entry& entry : calls.entries(folder))
    removeEntry(calls, folder + L"\\" + entry.name, entry.attributes, 1);
  // A folder that cannot be listed reads as empty: look again with the search itself.
  WIN32_FIND_DATAW found;
  const UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return false;
  do {
    // Any entry other than "." and ".." means something stayed, such as a file in use.
    if (!isDots(found.cFileName)) return false;
  } while (FindNextFileW(search.get(), &found));
  return true;
}

std::wstring moduleFolder(HMODULE module) {
  const std::wstring whole = modulePath(module);
  // Either slash counts and the separator is kept, so "C:\app\x.exe" gives "C:\app\"; an empty
  // module path gives empty.
  const size_t slash = whole.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : whole.substr(0, slash + 1);
}

ResourceRead resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type,
                           std::string_view& bytes) {
  bytes = std::string_view();
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return ResourceRead::ABSENT;
  HGLOBAL loaded = LoadResource(module, found);
  // Resource memory is never freed by the program and lasts while the module is loaded, so bytes
  // points into it without a copy.
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return ResourceRead::UNLOADABLE;
  bytes = std::string_view(static_cast<const char*>(data), SizeofResource(module, found));
  return ResourceRead::OK;
}

std::wstring systemProgramPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  // The call returns the length without the NUL when the path fits, or the size needed when it
  // does not, so n of MAX_PATH or more means it did not fit.
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  return std::wstring(folder, n) + L"\\" + name;
}

}  // namespace base
