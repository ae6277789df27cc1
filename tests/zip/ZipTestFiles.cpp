/*
 * Win32 scratch-file helpers for the zip tests. TempFolder keeps trying names built from the
 * process id, the tick count and a counter until CreateDirectoryW makes a new folder under the
 * temporary path, and on destruction it empties and removes that folder. CurrentFolder switches
 * the process's working folder and restores it when the scope ends. The file helpers write, read
 * and test single paths. listTree and removeTree share one recursive walk that visits what a
 * folder holds before the folder itself.
 */
#include "tests/zip/ZipTestFiles.h"

#include <algorithm>
#include <stdexcept>

namespace ziptest {
namespace {

// Children are visited before their folder, so removeTree meets each folder already emptied.
// Folders' relative paths end in a backslash. When FindFirstFileW fails, for example on a missing
// folder, nothing is visited.
template <typename Visit>
void walk(const std::wstring& folder, const std::wstring& relative, Visit visit) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder) walk(folder + L"\\" + name, relative + name + L"\\", visit);
    visit(folder + L"\\" + name, relative + name + (isFolder ? L"\\" : L""), isFolder);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  // The static counter changes the name on every attempt. An existing folder makes the loop try
  // the next name; any other error throws.
  static unsigned counter = 0;
  for (;;) {
    path_ = std::wstring(base) + L"ziptest" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(GetTickCount()) + L"_" + std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot make a test folder");
  }
}

TempFolder::~TempFolder() {
  // The walk never visits the root itself, so the root is removed separately once it is empty.
  removeTree(path_);
  RemoveDirectoryW(path_.c_str());
}

CurrentFolder::CurrentFolder(const std::wstring& folder) {
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  previous_ = previous;
  SetCurrentDirectoryW(folder.c_str());
}

CurrentFolder::~CurrentFolder() { SetCurrentDirectoryW(previous_.c_str()); }

void writeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write a test file");
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // The handle is closed before any throw, so a short write does not leave the file open.
  if (!ok || written != bytes.size()) throw std::runtime_error("short write of a test file");
}

bool readFile(const std::wstring& path, std::string* bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // bytes is cleared only after the open succeeds, so a false return leaves the caller's string as
  // it was.
  bytes->clear();
  char piece[4096];
  DWORD got = 0;
  while (ReadFile(file, piece, sizeof piece, &got, nullptr) && got > 0) bytes->append(piece, got);
  CloseHandle(file);
  return true;
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> listTree(const std::wstring& folder) {
  std::vector<std::wstring> names;
  walk(folder, L"", [&](const std::wstring&, const std::wstring& relative, bool) { names.push_back(relative); });
  // Sorting gives the tests a fixed order, whatever order FindNextFileW returns.
  std::sort(names.begin(), names.end());
  return names;
}

void removeTree(const std::wstring& folder) {
  walk(folder, L"", [](const std::wstring& full, const std::wstring&, bool isFolder) {
    // Read-only is cleared first because DeleteFileW and RemoveDirectoryW fail on read-only items.
    SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (isFolder) {
      RemoveDirectoryW(full.c_str());
    } else {
      DeleteFileW(full.c_str());
    }
  });
}

}  // namespace ziptest
