#pragma once
// Reading and replacing small files whole, telling a missing file from one that is
// there but cannot be read.
#include <windows.h>

#include <string>

enum class FileRead {
  OK,
  ABSENT,      // no such file (or folder on its path)
  UNREADABLE,  // there, but it could not be opened or read, or it is over the cap
};

// Reads the whole file, opened with shareMode, into bytes when it holds at most maxBytes.
FileRead readWholeFile(const std::wstring& path, DWORD shareMode, size_t maxBytes,
                       std::string& bytes);

// Writes bytes to a new file beside path and renames it over path, so a reader sees the
// old file or the new one whole. False (path untouched) on any failure.
bool replaceWholeFile(const std::wstring& path, const std::string& bytes);
