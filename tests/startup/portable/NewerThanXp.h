#pragma once
// What 32-bit Windows XP SP3 lacks that a program might import: DLLs that came with
// later systems, and functions that later systems added to DLLs XP has. A program that
// imports one of them does not load on XP; such a function is looked up at run time.
#include <string_view>

namespace startup {

// True when XP SP3 lacks the DLL (named in any case) or lacks the function (its exact
// exported name; empty for an import by ordinal, which only the DLL decides).
bool isNewerThanXp(std::string_view dll, std::string_view function);

}  // namespace startup
