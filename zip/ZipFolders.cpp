#include <string>

#include "zip/ZipReader.h"

namespace zip {

void ZipEnsureDirectory(const wchar_t* root, const wchar_t* path) {
  if (path == nullptr || path[0] == L'\0') return;
  const std::wstring part(path);
  const size_t cut = part.find_last_of(L"/\\");
  if (cut != std::wstring::npos && cut != 0) ZipEnsureDirectory(root, part.substr(0, cut).c_str());
  const std::wstring folder = std::wstring(root != nullptr ? root : L"") + part;
  // An existing folder is fine, and a folder that cannot be made shows when its file is.
  if (folder.size() <= PATH_MAX_CHARS) CreateDirectoryW(folder.c_str(), nullptr);
}

}  // namespace zip
