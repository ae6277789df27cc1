#pragma once
// The DLLs that Windows maps from its own folder whatever the search order, on XP and on
// every later version: its known DLLs. A program that imports only these takes no DLL from
// the folder it runs from; the helper programs run from the work folder, which every
// program of the user can write.
#include <string_view>

namespace startup {

// True when the DLL (named in any case) is one of them.
bool isAlwaysFromSystemFolder(std::string_view dll);

}  // namespace startup
