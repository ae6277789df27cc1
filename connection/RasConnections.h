#pragma once
// The entry names of the active RAS connections, whose proxy settings are switched with
// the LAN's. RAS's own enumeration is a seam, so tests can answer as each system does.
#include <windows.h>
#include <ras.h>

#include <functional>
#include <string>
#include <vector>

namespace connection {

// RasEnumConnectionsW, or a test's script of it.
using RasEnumConnectionsCall = std::function<DWORD(RASCONNW* records, DWORD* bytes, DWORD* count)>;

// Appends the entry name of every active RAS connection, in the order RAS lists them;
// nothing when RAS answers no list.
void enumRasEntryNames(std::vector<std::wstring>& names, const RasEnumConnectionsCall& enumerate);
// The same with the system's RAS.
void enumRasEntryNames(std::vector<std::wstring>& names);

}  // namespace connection
