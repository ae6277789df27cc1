/*
 * Reads a file into memory in one piece, and replaces a file by writing a sibling ".new" file and
 * renaming it over the target. A scope-bound FileHandle closes each handle on every return path.
 */
#include "core/WholeFile.h"

namespace {

// Owns a file handle for one scope.
class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : handle_(h) {}
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now; false when the close reported an error.
  bool close() {
    // A handle that is already invalid counts as closed. The member is cleared either way, so the
    // destructor does not close it again.
    const bool ok = !valid() || CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

}  // namespace

FileRead readWholeFile(const std::wstring& path, DWORD shareMode, size_t maxBytes,
                       std::string& bytes) {
  bytes.clear();
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    // Only these two errors mean ABSENT; any other, such as a sharing violation or denied access,
    // is UNREADABLE.
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? FileRead::ABSENT
                                                                            : FileRead::UNREADABLE;
  }
  LARGE_INTEGER size;
  // The size is checked against maxBytes before resizing, so an oversized file allocates nothing.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > maxBytes)
    return FileRead::UNREADABLE;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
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

bool replaceWholeFile(const std::wstring& path, const std::string& bytes) {
  const std::wstring fresh = path + L".new";
  {
    FileHandle file(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    DWORD written = 0;
    // Flushing before the rename puts the new bytes on disk before they take over the old name.
    const bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                              &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(file.get());
    if (!file.close() || !ok) {
      DeleteFileW(fresh.c_str());
      return false;
    }
  }
  // On failure the .new file is removed, and path keeps its old content.
  if (!MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(fresh.c_str());
    return false;
  }
  return true;
}
