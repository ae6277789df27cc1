#pragma once
// The kit's language texts: the table the program hands in (the kit only reads it), and
// the tokens "%{n}" in skin texts that stand for its text n.
#include <string>

#include "base/portable/TextTable.h"

namespace windowkit {

// The table the kit reads from now on (null: none); it must outlive the kit's use.
void setLanguageTable(const base::ITextTable* table);

// Replaces every token "%{n}" of text by the text of id n (an id without text, or no
// table, gives "").
std::wstring resolveLanguageTokens(const std::wstring& text);

}  // namespace windowkit
