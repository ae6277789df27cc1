#pragma once
// The one check every extraction makes before it joins an archive entry's name to a
// target folder: the joined path must stay inside that folder and fit a Windows path.
#include <cstddef>
#include <string_view>

namespace zip {

// Windows paths hold at most 259 characters before their terminator.
constexpr std::size_t PATH_MAX_CHARS = 259;

// True when `name` may be joined below a folder: not empty, no leading slash or
// backslash, no drive letter, no ".." part (either separator), and short enough that
// `prefixLength` characters (the folder and the separator put before the name) plus
// the name fit a Windows path.
bool isSafeEntryName(std::wstring_view name, std::size_t prefixLength);

}  // namespace zip
