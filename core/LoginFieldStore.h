#pragma once
// The per-user settings file "rtconfig": the login fields the window saves and loads
// (user name, password, user id, chosen area), enciphered with the service cipher; the
// password is protected for the current user as well. The command queue owns the
// process's store and forwards its saveLoginField and loadLoginField to it.
#include <cstdint>
#include <string>

#include "base/Lock.h"

namespace core {

class LoginFieldStore {
 public:
  explicit LoginFieldStore(const std::wstring& path) : path_(path) {}
  LoginFieldStore(const LoginFieldStore&) = delete;
  LoginFieldStore& operator=(const LoginFieldStore&) = delete;

  // Stores one field (types of LoginField): the text for types 0 to 2, value for type 3.
  // A file that is there but cannot be read or deciphered is left as it is.
  void saveLoginField(int32_t type, const wchar_t* text, int32_t value);
  // Types 0 to 2 fill *text with a heap text (free()) or leave it; type 3 fills *value.
  void loadLoginField(int32_t type, wchar_t** text, int32_t* value);
  const std::wstring& path() const { return path_; }

 private:
  base::CriticalSection lock_;
  const std::wstring path_;
};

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

}  // namespace core
