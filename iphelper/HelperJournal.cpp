#include "iphelper/HelperJournal.h"

#include <windows.h>

#include "base/Files.h"

namespace iphelper {

void HelperJournal::load() {
  std::string text;
  if (base::readWholeFile(path_, FILE_SHARE_READ, JOURNAL_MAX_BYTES, text) != base::FileRead::OK ||
      !parseJournal(text, records_))
    records_ = Journal();
}

bool HelperJournal::save() const {
  if (records_.empty()) return DeleteFileW(path_.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
  return base::replaceWholeFile(path_, formatJournal(records_));
}

std::wstring defaultJournalPath() { return base::moduleFolder(nullptr) + L"DrelkIP.journal"; }

}  // namespace iphelper
