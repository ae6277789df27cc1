// Placeholder until the language loader lands.
#include "core/Language.h"

#include <string>

Language::Language() : name_(L"zh-cn") {}

Language& Language::getInstance() {
  static Language language;
  return language;
}

int Language::load(const std::wstring&) { return -1; }

std::wstring Language::getName() const { return name_; }

std::wstring langToken(int id) { return L"%{" + std::to_wstring(id) + L"}"; }
