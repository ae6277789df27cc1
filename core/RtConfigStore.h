#pragma once
// The per-user settings file "rtconfig" (the CommandQueue methods saveLoginField and
// loadLoginField live in RtConfigStore.cpp).
#include <string>

// Moves the older copy "drelkinfo" of the Templates folder over rtconfigPath, once.
void migrateOldRtconfig(const std::wstring& rtconfigPath);

enum class RtconfigMigration {
  NOTHING_TO_MOVE,  // no older file
  MOVED,
  KEPT_CURRENT,     // rtconfigPath already exists: it is newer, and stays; the older file too
  FAILED,
};
// migrateOldRtconfig with the older file's path given.
RtconfigMigration migrateRtconfigFrom(const std::wstring& oldPath, const std::wstring& rtconfigPath);
