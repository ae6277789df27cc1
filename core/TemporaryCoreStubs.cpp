// TEMPORARY: the few AppState and CommandQueue members the settings, URL and language
// tests need until the real core/AppState.cpp and core/CommandQueue.cpp land.
#include "core/AppState.h"
#include "core/CommandQueue.h"

AppState::AppState(bool) {}

AppState& AppState::getInstance() {
  static AppState state(false);
  return state;
}

void AppState::setWorkDir(const std::wstring& folder) {
  {
    ScopedLock guard(userLock_);
    workDir_ = folder;
    size_t slash = folder.find_last_of(L'\\');
    baseDir_ = slash == std::wstring::npos ? folder : folder.substr(0, slash);
  }
  CreateDirectoryW(folder.c_str(), nullptr);
}

std::wstring AppState::getWorkDir() const {
  ScopedLock guard(userLock_);
  return workDir_;
}

std::wstring AppState::getBaseDir() const {
  ScopedLock guard(userLock_);
  return baseDir_;
}

bool AppState::getUrlEntry(int slot, UrlEntry& out) const {
  if (slot < 0 || slot >= URL_SLOT_COUNT) return false;
  ScopedLock guard(urlLock_);
  out = urlTable_[static_cast<size_t>(slot)];
  return true;
}

int32_t AppState::getUrlInterval(int slot) const {
  ScopedLock guard(urlLock_);
  int32_t ms = urlTable_[static_cast<size_t>(slot)].timespanMs;
  return ms < 1 ? DEFAULT_URL_INTERVAL_MS : ms;
}

void AppState::setUrlEntry(int slot, const UrlEntry& entry) {
  if (slot < 0 || slot >= URL_SLOT_COUNT) return;
  ScopedLock guard(urlLock_);
  urlTable_[static_cast<size_t>(slot)] = entry;
}

int32_t AppState::getUrlsVersion() const {
  ScopedLock guard(urlLock_);
  return urlsVersion_;
}

void AppState::setUrlsVersion(int32_t v) {
  ScopedLock guard(urlLock_);
  urlsVersion_ = v;
}

CommandQueue::CommandQueue(const std::wstring& rtconfigPath) : rtconfigPath_(rtconfigPath) {}

CommandQueue::~CommandQueue() {}
