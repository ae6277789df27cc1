#pragma once
// Joining and splitting Windows paths held as wide texts. No Windows header.
#include <string>

namespace core {

// folder + "\" + name; just the name when the folder is empty; no second separator when
// the folder already ends in one.
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);
// The folder without its last path component (trailing separators ignored); empty when
// there is no separator.
std::wstring parentFolder(std::wstring folder);

}  // namespace core
