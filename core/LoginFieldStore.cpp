#include "core/LoginFieldStore.h"

#include <windows.h>
#include <shlobj.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

#include "core/Encrypt.h"
#include "core/Command.h"
#include "base/Files.h"
#include "core/portable/RtConfigDocument.h"
#include "base/portable/Utf8.h"

namespace core {

namespace {

// The file holds a few short fields; anything larger is not ours.
constexpr size_t RTCONFIG_MAX_BYTES = 1024 * 1024;
const wchar_t OLD_RTCONFIG_NAME[] = L"drelkinfo";

enum class Stored {
  OK,
  ABSENT,    // no file, or an empty one: a save starts a new object
  UNUSABLE,  // there but unreadable or undecipherable: a save must not replace it
};

Stored readRtconfig(const std::wstring& path, Json::Value& root) {
  root = Json::Value(Json::objectValue);
  std::string bytes;
  switch (base::readWholeFile(path, 0, RTCONFIG_MAX_BYTES, bytes)) {
    case base::FileRead::ABSENT:
      return Stored::ABSENT;
    case base::FileRead::UNREADABLE:
      return Stored::UNUSABLE;
    case base::FileRead::OK:
      break;
  }
  // An empty file holds nothing to lose (an interrupted write of an older version).
  if (bytes.empty()) return Stored::ABSENT;
  std::vector<char> buffer(bytes.begin(), bytes.end());
  buffer.push_back('\0');
  uint32_t plainLength = 0;
  try {
    if (!decryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                     static_cast<int32_t>(bytes.size()), plainLength))
      return Stored::UNUSABLE;
  } catch (const std::exception&) {
    return Stored::UNUSABLE;
  }
  return parseLoginFieldDocument(std::string(buffer.data(), plainLength), root) ? Stored::OK
                                                                                : Stored::UNUSABLE;
}

bool writeRtconfig(const std::wstring& path, const Json::Value& root) {
  const std::string plain = loginFieldDocumentText(root);
  std::vector<char> buffer(cipherTextLength(plain.size()) + 1);
  std::copy(plain.begin(), plain.end(), buffer.begin());
  uint32_t cipherLength = 0;
  if (!encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                   static_cast<uint32_t>(plain.size()), cipherLength))
    return false;
  return base::replaceWholeFile(path, std::string(buffer.data(), cipherLength));
}

// Frees a blob the data-protection calls allocated.
struct LocalBlob {
  DATA_BLOB blob = {0, nullptr};
  ~LocalBlob() {
    if (blob.pbData) LocalFree(blob.pbData);
  }
};

// The password protected for the current user, in Base64; empty when that fails.
std::string protectPassword(const std::string& utf8) {
  DATA_BLOB in = {static_cast<DWORD>(utf8.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(utf8.data()))};
  LocalBlob out;
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                        &out.blob))
    return std::string();
  return base64Encode(out.blob.pbData, out.blob.cbData);
}

// The stored "pw" as the password: unprotected, or an earlier version's plain text.
// False for protected data this user cannot unprotect (another user or machine).
bool storedPassword(const std::string& value, std::string& utf8) {
  std::string blob;
  if (!decodeProtectedPassword(value, blob)) {
    utf8 = value;
    return true;
  }
  DATA_BLOB in = {static_cast<DWORD>(blob.size()), reinterpret_cast<BYTE*>(&blob[0])};
  LocalBlob out;
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out.blob))
    return false;
  utf8.assign(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
  return true;
}

}  // namespace

void LoginFieldStore::saveLoginField(int32_t type, const wchar_t* text, int32_t value) {
  const char* key = loginFieldKey(type);
  if (!key) return;
  try {
    base::ScopedLock guard(lock_);
    Json::Value root;
    if (readRtconfig(path_, root) == Stored::UNUSABLE) return;
    if (isTextLoginField(type)) {
      const std::string utf8 = base::utf16ToUtf8(text ? text : L"");
      root[key] = (type == FIELD_PASSWORD && !utf8.empty()) ? protectPassword(utf8) : utf8;
    } else {
      root[key] = value;
    }
    writeRtconfig(path_, root);  // a failed write is silent
  } catch (const std::exception&) {
    // The dispatcher thread goes on; the file is unchanged.
  }
}

void LoginFieldStore::loadLoginField(int32_t type, wchar_t** text, int32_t* value) {
  const char* key = loginFieldKey(type);
  if (!key) return;
  try {
    base::ScopedLock guard(lock_);
    Json::Value root;
    if (readRtconfig(path_, root) == Stored::ABSENT) return;
    if (isTextLoginField(type)) {
      std::string utf8;
      if (!text || !readLoginText(root, key, utf8)) return;
      std::string given = utf8;
      if (type == FIELD_PASSWORD && !storedPassword(utf8, given)) return;
      wchar_t* copy = _wcsdup(base::utf8ToUtf16(given).c_str());
      if (copy) *text = copy;
    } else if (value) {
      int32_t stored = 0;
      *value = readLoginInt(root, key, stored) ? stored : 0;
    }
  } catch (const std::exception&) {
    // Nothing given; the dispatcher thread goes on.
  }
}

RtconfigMigration migrateRtconfigFrom(const std::wstring& oldPath, const std::wstring& rtconfigPath) {
  if (!base::pathExists(oldPath)) return RtconfigMigration::NOTHING_TO_MOVE;
  // A current file was written by this or a later version: the older copy must not win.
  if (base::pathExists(rtconfigPath)) return RtconfigMigration::KEPT_CURRENT;
  // Without MOVEFILE_REPLACE_EXISTING a file that appears meanwhile is not replaced either.
  return MoveFileExW(oldPath.c_str(), rtconfigPath.c_str(),
                     MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)
             ? RtconfigMigration::MOVED
             : RtconfigMigration::FAILED;
}

void migrateOldRtconfig(const std::wstring& rtconfigPath) {
  wchar_t templates[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, templates, CSIDL_TEMPLATES, TRUE)) return;
  migrateRtconfigFrom(std::wstring(templates) + L"\\" + OLD_RTCONFIG_NAME, rtconfigPath);
}

}  // namespace core
