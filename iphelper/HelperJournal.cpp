/*
 * Reads and writes the journal as whole text through the base file helpers, and names its default
 * place under the common application data folder.
 */
#include "iphelper/HelperJournal.h"

#include <windows.h>
#include <shlobj.h>

#include "base/Files.h"

namespace iphelper {

void HelperJournal::load() {
  std::string text;
  // No path, a read that is not OK, or text that does not parse all leave an empty journal rather
  // than a partial one.
  if (path_.empty() || base::readWholeFile(path_, FILE_SHARE_READ, JOURNAL_MAX_BYTES, text) != base::FileRead::OK ||
      !parseJournal(text, records_))
    records_ = Journal();
}

bool HelperJournal::save() const {
  if (path_.empty()) return false;
  // A file that is already absent counts as removed.
  if (records_.empty()) return DeleteFileW(path_.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
  return base::replaceWholeFile(path_, formatJournal(records_));
}

std::wstring adminOnlyFolder() {
  wchar_t common[MAX_PATH] = {};
  // Empty when the shell call fails or gives an empty path.
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common)) || !common[0])
    return std::wstring();
  return std::wstring(common) + L"\\DrelkIP";
}

std::wstring defaultJournalPath() {
  const std::wstring folder = adminOnlyFolder();
  return folder.empty() ? std::wstring() : folder + L"\\DrelkIP.journal";
}

}  // namespace iphelper
