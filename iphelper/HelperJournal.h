#pragma once
// The journal file of DrelkIP's changes (format in portable/Journal.h): kept in memory
// and written whole, by writing beside and renaming, before each change it records.
#include <string>

#include "iphelper/portable/Journal.h"

namespace iphelper {

class HelperJournal {
 public:
  explicit HelperJournal(std::wstring path) : path_(std::move(path)) {}

  // Reads the file left by an earlier run; a missing or unreadable file is an empty journal.
  void load();
  // Writes the records, or removes the file when there are none; false when that failed.
  bool save() const;

  Journal& records() { return records_; }
  const Journal& records() const { return records_; }

 private:
  std::wstring path_;
  Journal records_;
};

// "DrelkIP.journal" beside the program.
std::wstring defaultJournalPath();

}  // namespace iphelper
