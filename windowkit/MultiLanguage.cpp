/*
 * Replaces language tokens "%{n}" with texts from a table. The table is held in an atomic pointer
 * that setLanguageTable replaces and textOf reads.
 */
#include "windowkit/MultiLanguage.h"

#include <atomic>
#include <cwctype>

namespace windowkit {

namespace {

// The highest language id a token may name; longer digit runs are no token.
constexpr int TOKEN_ID_MAX = 100000;

std::atomic<const base::ITextTable*>& currentTable() {
  static std::atomic<const base::ITextTable*> current{nullptr};
  return current;
}

std::wstring textOf(int id) {
  std::wstring text;
  const base::ITextTable* current = currentTable().load();
  // With no table set, the token gives an empty string.
  if (current) current->text(id, text);
  return text;
}

}  // namespace

void setLanguageTable(const base::ITextTable* table) { currentTable().store(table); }

std::wstring resolveLanguageTokens(const std::wstring& text) {
  std::wstring out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == L'%' && i + 2 < text.size() && text[i + 1] == L'{') {
      size_t j = i + 2;
      int id = 0;
      bool digits = false;
      // Digits stop being read once id reaches TOKEN_ID_MAX, so a longer digit run is not followed
      // by '}' and the token stays as literal text; so do "%{}" and "%{x}".
      while (j < text.size() && iswdigit(text[j]) && id < TOKEN_ID_MAX) {
        id = id * 10 + (text[j] - L'0');
        digits = true;
        ++j;
      }
      if (digits && j < text.size() && text[j] == L'}') {
        out += textOf(id);
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

}  // namespace windowkit
