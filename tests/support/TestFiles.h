#pragma once
// The tests' one temporary folder and their whole-file helpers, on base's file helpers.
#include <windows.h>

#include <string>
#include <vector>

namespace support {

// A fresh folder under the temporary folder for one test, removed with everything in it
// (read-only files included) at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

// Makes the process's current folder `folder` until the end of the scope.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::wstring& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::wstring previous_;
};

// Creates or empties the file and writes the bytes; false on any failure.
bool writeBytes(const std::wstring& path, const std::string& bytes);
// The file's bytes; empty when it is missing or cannot be read.
std::string readBytes(const std::wstring& path);

// Everything below `folder`, as relative paths with backslashes, folders ending in one,
// sorted.
std::vector<std::wstring> listTree(const std::wstring& folder);
// Deletes everything inside `folder`, read-only files included; the folder stays.
void emptyFolder(const std::wstring& folder);

}  // namespace support
