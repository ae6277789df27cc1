#include "windowkit/MultiLanguage.h"

#include <cwctype>
#include <map>
#include <mutex>

namespace dui {

namespace {
std::mutex& tableLock() {
  static std::mutex lock;
  return lock;
}
std::map<int, std::wstring>& table() {
  static std::map<int, std::wstring> texts;
  return texts;
}
}  // namespace

void setLanguageText(int id, const std::wstring& text) {
  std::lock_guard<std::mutex> guard(tableLock());
  table()[id] = text;
}

void setLanguageTexts(const std::vector<std::pair<int, std::wstring>>& texts) {
  std::lock_guard<std::mutex> guard(tableLock());
  for (const auto& idAndText : texts) table()[idAndText.first] = idAndText.second;
}

bool getLanguageText(int id, std::wstring& text) {
  std::lock_guard<std::mutex> guard(tableLock());
  auto it = table().find(id);
  if (it == table().end()) return false;
  text = it->second;
  return true;
}

std::wstring languageText(int id) {
  std::wstring text;
  getLanguageText(id, text);
  return text;
}

void clearLanguageTexts() {
  std::lock_guard<std::mutex> guard(tableLock());
  table().clear();
}

std::wstring resolveLanguageTokens(const std::wstring& text) {
  std::wstring out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == L'%' && i + 2 < text.size() && text[i + 1] == L'{') {
      size_t j = i + 2;
      int id = 0;
      bool digits = false;
      while (j < text.size() && iswdigit(text[j]) && id < 100000) {
        id = id * 10 + (text[j] - L'0');
        digits = true;
        ++j;
      }
      if (digits && j < text.size() && text[j] == L'}') {
        out += languageText(id);
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

}  // namespace dui
