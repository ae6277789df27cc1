#pragma once
// Scratch folders and files for the zip reader's tests.
#include <windows.h>

#include <string>
#include <vector>

namespace ziptest {

// A fresh folder under the temporary folder, removed with everything in it at the end.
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

 private:
  std::wstring previous_;
};

void writeFile(const std::wstring& path, const std::string& bytes);
bool readFile(const std::wstring& path, std::string* bytes);
bool exists(const std::wstring& path);
// Everything below `folder`, as relative paths with backslashes, folders ending in one.
std::vector<std::wstring> listTree(const std::wstring& folder);
// Clears read-only attributes below `folder` and deletes everything in it.
void removeTree(const std::wstring& folder);

}  // namespace ziptest
