#pragma once
// The language keys: each is read once from its section of the language file, with its
// built-in text as the default, and stored under every id of its row.
#include <array>
#include <cstddef>
#include <string>

#include "core/portable/TextIds.h"

namespace core {

constexpr size_t LANGUAGE_KEY_COUNT = 83;
constexpr size_t LANGUAGE_NAME_MAX_CHARS = 19;
// The read buffer of one value: the platform cuts a longer value to 1023 characters.
constexpr size_t LANGUAGE_TEXT_BUFFER_CHARS = 1024;

struct LanguageKey {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* builtInText;
  TextId ids[2];
  int idCount;
};

extern const std::array<LanguageKey, LANGUAGE_KEY_COUNT> LANGUAGE_KEYS;

// The name becomes part of a file name: ASCII letters, digits, '-' and '_', 1 to 19 of them.
bool isValidLanguageName(const std::wstring& name);

}  // namespace core
