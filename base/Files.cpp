#include "base/Files.h"

#include "base/HandleOwner.h"

namespace base {

namespace {

bool isDots(const wchar_t* name) {
  return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

// Removes one entry found in a folder: files and links go as they are, real folders
// after their contents.
void removeEntry(const std::wstring& path, DWORD attributes, int depth);

void removeContents(const std::wstring& folder, int depth) {
  WIN32_FIND_DATAW found;
  UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return;
  do {
    if (isDots(found.cFileName)) continue;
    removeEntry(folder + L"\\" + found.cFileName, found.dwFileAttributes, depth + 1);
  } while (FindNextFileW(search.get(), &found));
}

void removeEntry(const std::wstring& path, DWORD attributes, int depth) {
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!folder) {
    DeleteFileW(path.c_str());
    return;
  }
  // A junction or a folder link: RemoveDirectoryW removes the link, not its target.
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (!link && depth <= REMOVE_FOLDER_MAX_DEPTH) removeContents(path, depth);
  RemoveDirectoryW(path.c_str());
}

}  // namespace

bool pathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool folderExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileRead readWholeFile(const std::wstring& path, DWORD shareMode, size_t maxBytes,
                       std::string& bytes) {
  bytes.clear();
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? FileRead::ABSENT
                                                                            : FileRead::UNREADABLE;
  }
  LARGE_INTEGER size;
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
    UniqueHandle file(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                              &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(file.get());
    // A failed close can lose written data: it counts as a failed write.
    const bool closed = CloseHandle(file.release()) != 0;
    if (!ok || !closed) {
      DeleteFileW(fresh.c_str());
      return false;
    }
  }
  if (!MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(fresh.c_str());
    return false;
  }
  return true;
}

bool removeFolderTree(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  removeEntry(folder, attributes, 0);
  return !pathExists(folder);
}

bool removeFolderContents(const std::wstring& folder) {
  if (folder.empty() || !folderExists(folder)) return false;
  removeContents(folder, 0);
  WIN32_FIND_DATAW found;
  UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return false;
  do {
    if (!isDots(found.cFileName)) return false;
  } while (FindNextFileW(search.get(), &found));
  return true;
}

std::wstring moduleFolder(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  const std::wstring whole(path, n);
  const size_t slash = whole.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : whole.substr(0, slash + 1);
}

std::string_view resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return std::string_view(static_cast<const char*>(data), SizeofResource(module, found));
}

std::wstring systemProgramPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  return std::wstring(folder, n) + L"\\" + name;
}

}  // namespace base
