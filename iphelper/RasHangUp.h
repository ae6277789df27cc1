#pragma once
// Hangs up the client's tunnel when the client is gone.
#include <string>

#include "iphelper/HelperSystem.h"

namespace iphelper {

// Hangs up every active RAS connection whose entry name is entryName (exact, with case)
// and deletes that phonebook entry. Nothing for an empty name.
void hangUpVpnEntry(IHelperSystem& system, const std::wstring& entryName);

}  // namespace iphelper
