#pragma once
// The kit's multi-language table: language id to text. The dispatcher thread stores
// texts while the window draws them, so every access takes the table's lock and hands
// out copies.
#include <string>
#include <utility>
#include <vector>

namespace dui {

// Stores text under id, replacing what was there.
void setLanguageText(int id, const std::wstring& text);
// Stores every (id, text) under one lock, so a reader sees all of them or none.
void setLanguageTexts(const std::vector<std::pair<int, std::wstring>>& texts);
// True and the text when id has one.
bool getLanguageText(int id, std::wstring& text);
// The text of id, or an empty text.
std::wstring languageText(int id);
// Removes every text (tests start from an empty table).
void clearLanguageTexts();

// Replaces every token "%{n}" of text by the text of id n (an id without text gives "").
std::wstring resolveLanguageTokens(const std::wstring& text);

}  // namespace dui
