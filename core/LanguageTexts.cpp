/*
 * A lock-guarded map from text id to language text. setTexts writes a whole batch under one lock,
 * so a reader sees either none or all of it. A later write to an id replaces the earlier one, and
 * ids absent from a batch keep their old text.
 */
#include "core/LanguageTexts.h"

namespace core {

void LanguageTexts::setText(int id, const std::wstring& text) {
  base::ScopedLock guard(lock_);
  texts_[id] = text;
}

void LanguageTexts::setTexts(const std::vector<std::pair<int, std::wstring>>& texts) {
  base::ScopedLock guard(lock_);
  for (const auto& idAndText : texts) texts_[idAndText.first] = idAndText.second;
}

bool LanguageTexts::text(int id, std::wstring& out) const {
  base::ScopedLock guard(lock_);
  const auto found = texts_.find(id);
  if (found == texts_.end()) return false;
  out = found->second;
  return true;
}

// An id not in the table gives an empty text, the same as a stored empty one.
std::wstring LanguageTexts::textOf(int id) const {
  std::wstring out;
  text(id, out);
  return out;
}

void LanguageTexts::clear() {
  base::ScopedLock guard(lock_);
  texts_.clear();
}

LanguageTexts& languageTexts() {
  // Never destroyed: threads may still read it while the process ends.
  static LanguageTexts* table = new LanguageTexts();
  return *table;
}

}  // namespace core
