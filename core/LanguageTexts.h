#pragma once
// The language texts by id, as the loader (Language) stores them. The dispatcher thread
// stores texts while the window draws them, so every access takes the table's lock and
// hands out copies. The program hands the table to the window kit, which reads it
// through base::ITextTable.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Lock.h"
#include "base/portable/TextTable.h"

namespace core {

class LanguageTexts : public base::ITextTable {
 public:
  // Stores text under id, replacing what was there.
  void setText(int id, const std::wstring& text);
  // Stores every (id, text) under one lock, so a reader sees all of them or none.
  void setTexts(const std::vector<std::pair<int, std::wstring>>& texts);
  bool text(int id, std::wstring& out) const override;
  // The text of id, or an empty text.
  std::wstring textOf(int id) const;
  // Removes every text (tests start from an empty table).
  void clear();

 private:
  mutable base::CriticalSection lock_;
  std::map<int, std::wstring> texts_;
};

// The process's table.
LanguageTexts& languageTexts();

}  // namespace core
