/*
 * Test file helpers on base's file functions. TempFolder makes a per-test folder named from the
 * process id, tick count and a counter, and CurrentFolder is a scope guard for the current folder.
 * writeBytes and readBytes move whole files. listTree is built on a post-order folder walk.
 * emptyFolder deletes a folder's contents one level down and hands each subfolder to base's tree
 * removal.
 */
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <stdexcept>

#include "base/Files.h"
#include "base/HandleOwner.h"

namespace support {

namespace {

// Test files are small; a larger one is not what a test wrote.
constexpr size_t TEST_FILE_MAX_BYTES = 256u * 1024 * 1024;

bool isDots(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

// Calls visit(full path, relative path, is a folder) for everything below folder, the
// contents of a folder before the folder itself.
template <typename Visit>
void walk(const std::wstring& folder, const std::wstring& relative, Visit visit) {
  WIN32_FIND_DATAW found;
  const base::UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return;
  do {
    if (isDots(found.cFileName)) continue;
    const std::wstring name = found.cFileName;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder) walk(folder + L"\\" + name, relative + name + L"\\", visit);
    visit(folder + L"\\" + name, relative + name + (isFolder ? L"\\" : L""), isFolder);
  } while (FindNextFileW(search.get(), &found));
}

}  // namespace

TempFolder::TempFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  // A result above MAX_PATH is the size the path would need, so a longer temporary path throws
  // rather than being cut.
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
  static LONG counter = 0;
  for (;;) {
    path_ = std::wstring(temp) + L"drelk-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(InterlockedIncrement(&counter));
    if (CreateDirectoryW(path_.c_str(), nullptr)) return;
    // A name already taken loops to a new counter value; any other failure throws.
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot make a test folder");
  }
}

TempFolder::~TempFolder() { base::removeFolderTree(path_); }

CurrentFolder::CurrentFolder(const std::wstring& folder) {
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  previous_ = previous;
  SetCurrentDirectoryW(folder.c_str());
}

CurrentFolder::~CurrentFolder() { SetCurrentDirectoryW(previous_.c_str()); }

bool writeBytes(const std::wstring& path, const std::string& bytes) {
  return base::writeWholeFile(path, bytes);
}

std::string readBytes(const std::wstring& path) {
  std::string bytes;
  // Both share modes let a file still open elsewhere be read; every result other than OK,
  // including a file over 256 MiB, gives empty, so an empty file and a missing one look alike.
  if (base::readWholeFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE, TEST_FILE_MAX_BYTES, bytes) !=
      base::FileRead::OK)
    bytes.clear();
  return bytes;
}

std::vector<std::wstring> listTree(const std::wstring& folder) {
  std::vector<std::wstring> names;
  walk(folder, L"", [&](const std::wstring&, const std::wstring& relative, bool) {
    names.push_back(relative);
  });
  std::sort(names.begin(), names.end());
  return names;
}

void emptyFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const base::UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return;
  do {
    if (isDots(found.cFileName)) continue;
    const std::wstring full = folder + L"\\" + found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      base::removeFolderTree(full);
    } else {
      // DeleteFileW fails on a read-only file, so the attribute is cleared first.
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(full.c_str());
    }
  } while (FindNextFileW(search.get(), &found));
}

}  // namespace support
