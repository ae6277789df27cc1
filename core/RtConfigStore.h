#pragma once
// The per-user settings file "rtconfig" (the CommandQueue methods saveLoginField and
// loadLoginField live in RtConfigStore.cpp).
#include <string>

// Moves the older copy "drelkinfo" of the Templates folder over rtconfigPath, once.
void migrateOldRtconfig(const std::wstring& rtconfigPath);
