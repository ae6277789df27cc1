#pragma once
// The journal file of DrelkIP's changes (format in portable/Journal.h): kept in memory
// and written whole, by writing beside and renaming, before each change it records.
#include <string>

#include "iphelper/portable/Journal.h"

namespace iphelper {

class HelperJournal {
 public:
  // An empty path is no journal: nothing is read, and nothing can be saved.
  explicit HelperJournal(std::wstring path) : path_(std::move(path)) {}

  // Reads the file left by an earlier run; a missing or unreadable file is an empty journal.
  void load();
  // Writes the records, or removes the file when there are none; false when that failed.
  bool save() const;

  const std::wstring& path() const { return path_; }
  Journal& records() { return records_; }
  const Journal& records() const { return records_; }

 private:
  std::wstring path_;
  Journal records_;
};

// The folder "DrelkIP" of the common application data folder, which DrelkIP makes so that
// only the administrators write there (makeAdminOnlyFolder); empty when the system cannot
// name it.
std::wstring adminOnlyFolder();

// "DrelkIP.journal" in adminOnlyFolder(); empty when there is none. A journal anywhere
// else, beside the program in the work folder too, is never read.
std::wstring defaultJournalPath();

}  // namespace iphelper
