/*
 * Writes each name and content pair as a deflated entry into a fresh temporary file through
 * minizip, then reads the closed file back into a byte string and deletes the file. An empty
 * string comes back when minizip cannot open the file or the file cannot be read back.
 */
#pragma once
// Builds a ZIP archive in memory for tests (through a temporary file, as minizip writes
// files).
#include <windows.h>

#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

inline std::string makeZip(const std::vector<std::pair<std::string, std::string>>& members) {
  wchar_t folder[MAX_PATH] = {};
  wchar_t path[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"zip", 0, path);
  char narrow[MAX_PATH * 3] = {};
  // minizip takes a char path, so the temporary name goes through the ANSI code page.
  WideCharToMultiByte(CP_ACP, 0, path, -1, narrow, sizeof(narrow), nullptr, nullptr);
  zipFile zip = zipOpen64(narrow, APPEND_STATUS_CREATE);
  if (!zip) return std::string();
  for (const auto& m : members) {
    zip_fileinfo info = {};
    zipOpenNewFileInZip64(zip, m.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                          Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
    if (!m.second.empty())
      zipWriteInFileInZip(zip, m.second.data(), static_cast<unsigned>(m.second.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  std::string bytes;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD size = GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD read = 0;
    if (size) ReadFile(file, &bytes[0], size, &read, nullptr);
    // Keeps only the bytes ReadFile delivered, so a short read gives a shorter string.
    bytes.resize(read);
    CloseHandle(file);
  }
  DeleteFileW(path);
  return bytes;
}
