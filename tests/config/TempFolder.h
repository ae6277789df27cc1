/*
 * Gives tests a private folder and whole-file helpers. TempFolder creates a uniquely named folder
 * under the system temp path and removes it when destroyed. writeBytes and readBytes move a file's
 * full contents in one call, and fileExists checks for a file by its attributes.
 */
#pragma once
// A fresh folder in the temp folder for one test, removed with its contents afterwards.
#include <windows.h>

#include <string>

#include "base/Files.h"

class TempFolder {
 public:
  TempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    // Tries names built from the process id and a rising counter until CreateDirectoryW succeeds,
    // so a folder left from an earlier run is skipped rather than reused.
    for (unsigned n = 0; path_.empty(); ++n) {
      std::wstring candidate = std::wstring(temp) + L"drelk-test-" +
                               std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n);
      if (CreateDirectoryW(candidate.c_str(), nullptr)) path_ = candidate;
    }
  }
  ~TempFolder() { base::removeFolderTree(path_); }
  // Not copyable, since two copies would both remove the same folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

// Whole-file helpers for the tests.
inline bool writeBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

inline std::string readBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  // The buffer is sized by the file's size and cut down to the bytes actually read. A missing file
  // gives an empty string, just like an empty file.
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  bytes.resize(got);
  return bytes;
}

inline bool fileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
