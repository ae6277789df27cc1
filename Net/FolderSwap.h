#pragma once
// Replacing a whole folder at once: the new contents are made in a fresh sibling folder
// and swapped in only when complete, so a failed update keeps the old contents.
#include <string>

namespace net {

// Makes a new empty folder beside `target` (same parent, a name of its own); empty when
// none could be made.
std::wstring makeSiblingFolder(const std::wstring& target, const wchar_t* purpose);

// Puts `fresh` in the place of `target`: the old folder (when there is one) is renamed
// away, `fresh` renamed into place, then the old one deleted. On failure the old folder
// is back in place, `fresh` is left for the caller, and the result is false.
bool swapFolderInto(const std::wstring& fresh, const std::wstring& target);

}  // namespace net
