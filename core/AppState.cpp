/*
 * Keeps the process-wide state, with each group of fields behind its own lock. userLock_ guards
 * the folders, the account and session fields, the error table and the ini fields; serverLock_
 * guards the line store; urlLock_ guards the URL table and its version. Setters write under the
 * group's lock, and getters copy the value out under it, so callers never hold a reference into
 * the store. The machine identity and OS name map are read and written without a lock; getInstance
 * fills them before it first returns. setWorkDir releases its lock before it creates the folder
 * and notifies the observer.
 */
#include "core/AppState.h"

#include <shlobj.h>

#include "base/Files.h"
#include "core/LanguageTexts.h"
#include "core/MachineProbe.h"
#include "core/Settings.h"
#include "core/portable/PathText.h"
#include "core/portable/ServiceErrorTexts.h"
#include "core/portable/TextIds.h"

namespace core {

namespace {

// setWorkDir keeps at most this many characters of a folder; for example, a 300-character folder
// is cut to its first 259.
constexpr size_t FOLDER_MAX_CHARS = 259;
// The code that setWorkDir passes to onDataChanged.
constexpr int DATA_CHANGED_WORK_DIR = 1;

// An empty value returns before the lock is taken, so the stored field keeps its old value; for
// example, setPassword(L"") leaves the earlier password in place.
void setIfNotEmpty(base::CriticalSection& lock, std::wstring& field, const std::wstring& value) {
  if (value.empty()) return;
  base::ScopedLock hold(lock);
  field = value;
}

// The return value is built while the lock is held and released afterwards, so the caller gets its
// own copy that later writers cannot change.
template <typename T>
T copyOf(base::CriticalSection& lock, const T& field) {
  base::ScopedLock hold(lock);
  return field;
}

// Writes the value unconditionally, for fields where an empty text, zero or false is a valid
// value.
template <typename T>
void assign(base::CriticalSection& lock, T& field, const T& value) {
  base::ScopedLock hold(lock);
  field = value;
}

// Falls back to NO_ANSWER_DEFAULT_TEXT when the language table gives an empty text for
// TEXT_INVALID_HOST.
std::wstring noAnswerText() {
  std::wstring text = languageTexts().textOf(TEXT_INVALID_HOST);
  return text.empty() ? NO_ANSWER_DEFAULT_TEXT : text;
}

// Checked before any URL-table lock is taken; for example, slot -1 and slot URL_SLOT_COUNT are
// both rejected.
bool validSlot(int slot) { return slot >= 0 && slot < URL_SLOT_COUNT; }

}  // namespace

// fillMachineIdentity runs inside the one-time static initializer, so the unlocked identity fields
// are set before any caller gets the instance.
AppState& AppState::getInstance() {
  // Made by start-up before any other thread uses it; never destroyed.
  static AppState* instance = [] {
    auto* made = new AppState();
    fillMachineIdentity(*made);
    return made;
  }();
  return *instance;
}

// For example, a 300-character folder stores its first 259 characters as the work folder, and the
// parent of that cut text as the base folder.
void AppState::setWorkDir(const std::wstring& folder) {
  std::wstring dir = folder.substr(0, FOLDER_MAX_CHARS);
  {
    base::ScopedLock hold(userLock_);
    workDir_ = dir;
    baseDir_ = parentFolder(dir);
  }
  // An empty folder creates nothing, and an existing folder is left as it is; SHCreateDirectoryExW
  // also creates any missing parent folders.
  if (!dir.empty() && !base::pathExists(dir))
    SHCreateDirectoryExW(nullptr, dir.c_str(), nullptr);
  // Runs after the lock is released, so the listener can read the new folder through the getters.
  if (observer_) observer_->onDataChanged(DATA_CHANGED_WORK_DIR);
}

std::wstring AppState::getWorkDir() const { return copyOf(userLock_, workDir_); }
std::wstring AppState::getBaseDir() const { return copyOf(userLock_, baseDir_); }

// osNames_ holds only the entry written by setMachineIdentity, so this returns that name, or an
// empty string for a store whose identity was never set.
std::string AppState::getOsName() const {
  auto found = osNames_.find(osVersion_);
  return found == osNames_.end() ? std::string() : found->second;
}

// Clearing osNames_ first leaves exactly one name, keyed by the new osVersion.
void AppState::setMachineIdentity(const std::wstring& machineCode, const std::wstring& mac,
                                  uint32_t osVersion, const std::string& osName) {
  machineCode_ = machineCode;
  mac_ = mac;
  osVersion_ = osVersion;
  osNames_.clear();
  osNames_[osVersion] = osName;
}

void AppState::setUserName(const std::wstring& v) { setIfNotEmpty(userLock_, userName_, v); }
void AppState::setTrueName(const std::wstring& v) { setIfNotEmpty(userLock_, trueName_, v); }
void AppState::setPassword(const std::wstring& v) { setIfNotEmpty(userLock_, password_, v); }
void AppState::setSessionId(const std::wstring& v) { setIfNotEmpty(userLock_, sessionId_, v); }
void AppState::setUserId(const std::wstring& v) { setIfNotEmpty(userLock_, userId_, v); }
void AppState::setConnectUserName(const std::wstring& v) { setIfNotEmpty(userLock_, connectUserName_, v); }
void AppState::setConnectPassword(const std::wstring& v) { setIfNotEmpty(userLock_, connectPassword_, v); }
void AppState::setSurplus(const std::wstring& v) { setIfNotEmpty(userLock_, surplus_, v); }
void AppState::setExpireTime(const std::wstring& v) { setIfNotEmpty(userLock_, expireTime_, v); }
void AppState::setIniDownloadUrl(const std::wstring& v) { setIfNotEmpty(userLock_, iniDownloadUrl_, v); }
void AppState::setPacUrl(const std::wstring& v) { setIfNotEmpty(userLock_, pacUrl_, v); }
void AppState::setPacMd5(const std::wstring& v) { setIfNotEmpty(userLock_, pacMd5_, v); }
void AppState::setUpdateUrl(const std::wstring& v) { setIfNotEmpty(userLock_, updateUrl_, v); }
void AppState::setUpdateMd5(const std::wstring& v) { setIfNotEmpty(userLock_, updateMd5_, v); }
void AppState::setIspText(const std::wstring& v) { setIfNotEmpty(userLock_, ispText_, v); }
void AppState::setAccLineText(const std::wstring& v) { setIfNotEmpty(userLock_, accLineText_, v); }
void AppState::setAccAreaText(const std::wstring& v) { setIfNotEmpty(userLock_, accAreaText_, v); }
void AppState::setListMessage(const std::wstring& v) { assign(userLock_, listMessage_, v); }

std::wstring AppState::getUserName() const { return copyOf(userLock_, userName_); }
std::wstring AppState::getTrueName() const { return copyOf(userLock_, trueName_); }
// An empty stored password means none was ever set, because setPassword ignores empty text; the
// default from Settings is read after userLock_ is released.
std::wstring AppState::getPassword() const {
  std::wstring stored = copyOf(userLock_, password_);
  return stored.empty() ? Settings::get().defaultPassword : stored;
}
std::wstring AppState::getSessionId() const { return copyOf(userLock_, sessionId_); }
std::wstring AppState::getUserId() const { return copyOf(userLock_, userId_); }
std::wstring AppState::getConnectUserName() const { return copyOf(userLock_, connectUserName_); }
std::wstring AppState::getConnectPassword() const { return copyOf(userLock_, connectPassword_); }
std::wstring AppState::getSurplus() const { return copyOf(userLock_, surplus_); }
std::wstring AppState::getUpdateUrl() const { return copyOf(userLock_, updateUrl_); }
std::wstring AppState::getUpdateMd5() const { return copyOf(userLock_, updateMd5_); }
std::wstring AppState::getIspText() const { return copyOf(userLock_, ispText_); }
std::wstring AppState::getAccLineText() const { return copyOf(userLock_, accLineText_); }
std::wstring AppState::getListMessage() const { return copyOf(userLock_, listMessage_); }

int32_t AppState::getUserType() const { return copyOf(userLock_, userType_); }
void AppState::setUserType(int32_t v) { assign(userLock_, userType_, v); }
bool AppState::getIsType() const { return copyOf(userLock_, isType_); }
void AppState::setIsType(bool v) { assign(userLock_, isType_, v); }
bool AppState::getIsVip() const { return copyOf(userLock_, isVip_); }
void AppState::setIsVip(bool v) { assign(userLock_, isVip_, v); }
bool AppState::getFreeHourLeft() const { return copyOf(userLock_, freeHourLeft_); }
void AppState::setFreeHourLeft(bool v) { assign(userLock_, freeHourLeft_, v); }
int32_t AppState::getIniVersion() const { return copyOf(userLock_, iniVersion_); }
void AppState::setIniVersion(int32_t v) { assign(userLock_, iniVersion_, v); }

// Every line-store operation runs whole under serverLock_, so a list, a find or a latency update
// never sees a half-stored record.
void AppState::clearServers() {
  base::ScopedLock hold(serverLock_);
  lines_.clear();
}

void AppState::storeServer(const ServerRecord& record) {
  base::ScopedLock hold(serverLock_);
  lines_.store(record);
}

void AppState::listServers(const std::wstring& area, int32_t protocolMask,
                           std::vector<ServerRecord>& out) const {
  base::ScopedLock hold(serverLock_);
  lines_.list(area, protocolMask, out);
}

bool AppState::findServer(const std::wstring& id, ServerRecord& out) const {
  base::ScopedLock hold(serverLock_);
  return lines_.find(id, out);
}

std::wstring AppState::getAreaNames() const {
  base::ScopedLock hold(serverLock_);
  return lines_.areaNameBlock();
}

bool AppState::updateLatency(const std::wstring& area, const std::wstring& id, int32_t latency) {
  base::ScopedLock hold(serverLock_);
  return lines_.updateLatency(area, id, latency);
}

// Adds to the table without clearing it. A code set earlier by setErrorText stays unless
// SERVICE_ERROR_TEXTS lists the same code, in which case the table's text wins. The no-answer
// entry is written first, so the table would also replace it if it listed SERVICE_ERROR_NO_ANSWER.
void AppState::loadErrorTable() {
  // The language table is read before taking the lock: no call out while holding it.
  std::wstring noAnswer = noAnswerText();
  base::ScopedLock hold(userLock_);
  errorMessages_[SERVICE_ERROR_NO_ANSWER] = noAnswer;
  for (size_t i = 0; i < SERVICE_ERROR_TEXT_COUNT; ++i)
    errorMessages_[SERVICE_ERROR_TEXTS[i].code] = SERVICE_ERROR_TEXTS[i].text;
}

// Leaves only the no-answer entry, so any other code gives an empty text until loadErrorTable or
// setErrorText fills it again.
void AppState::resetErrorTable() {
  std::wstring noAnswer = noAnswerText();
  base::ScopedLock hold(userLock_);
  errorMessages_.clear();
  errorMessages_[SERVICE_ERROR_NO_ANSWER] = noAnswer;
}

void AppState::setErrorText(int32_t code, const std::wstring& text) {
  base::ScopedLock hold(userLock_);
  errorMessages_[code] = text;
}

std::wstring AppState::getErrorText(int32_t code) const {
  base::ScopedLock hold(userLock_);
  auto found = errorMessages_.find(code);
  // Uses find rather than operator[], so asking for an unknown code adds no empty entry to the
  // map.
  return found == errorMessages_.end() ? std::wstring() : found->second;
}

// An invalid slot returns false and leaves out unchanged.
bool AppState::getUrlEntry(int slot, UrlEntry& out) const {
  if (!validSlot(slot)) return false;
  base::ScopedLock hold(urlLock_);
  out = urlTable_[slot];
  return true;
}

std::vector<std::wstring> AppState::getUrls(int slot) const {
  if (!validSlot(slot)) return {};
  base::ScopedLock hold(urlLock_);
  return urlTable_[slot].urls;
}

int32_t AppState::getUrlInterval(int slot) const {
  int32_t interval = 0;
  if (validSlot(slot)) {
    base::ScopedLock hold(urlLock_);
    interval = urlTable_[slot].timespanMs;
  }
  // An invalid slot, or a stored interval below 1, gives DEFAULT_URL_INTERVAL_MS; for example,
  // timespanMs of 0 or -5 gives the default, while 3000 stays 3000.
  return interval < 1 ? DEFAULT_URL_INTERVAL_MS : interval;
}

void AppState::setUrlEntry(int slot, const UrlEntry& entry) {
  // An invalid slot is ignored without any sign to the caller.
  if (!validSlot(slot)) return;
  base::ScopedLock hold(urlLock_);
  urlTable_[slot] = entry;
}

int32_t AppState::getUrlsVersion() const { return copyOf(urlLock_, urlsVersion_); }
void AppState::setUrlsVersion(int32_t v) { assign(urlLock_, urlsVersion_, v); }

}  // namespace core
