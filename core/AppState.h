#pragma once
// The one process-wide store: machine identity, folders, account and session, the
// lines by area, the service error texts and the URL table. Every getter hands out a
// copy taken under the field's lock; no lock is held while calling out.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Lock.h"
#include "core/portable/ServerRecord.h"
#include "core/portable/UrlTable.h"
#include "core/portable/LineStore.h"

namespace core {

class IDataChangeNotify {
 public:
  virtual void onDataChanged(int code) = 0;

 protected:
  ~IDataChangeNotify() = default;
};

class AppState {
 public:
  // The process-wide store, made (and the machine's identity probed into it) on first use.
  static AppState& getInstance();

  // Tests make their own stores, with an empty identity unless they set one.
  AppState() = default;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Folders. setWorkDir also derives the base folder, creates the folder and
  // notifies the listener with code 1.
  void setWorkDir(const std::wstring& folder);
  std::wstring getWorkDir() const;
  std::wstring getBaseDir() const;

  // Machine identity, written once by the probe (MachineProbe.h).
  std::wstring getMachineCode() const { return machineCode_; }
  std::wstring getMac() const { return mac_; }
  uint32_t getOsVersion() const { return osVersion_; }
  std::string getOsName() const;  // the osNames entry for osVersion, or ""
  void setMachineIdentity(const std::wstring& machineCode, const std::wstring& mac,
                          uint32_t osVersion, const std::string& osName);

  // Account and session texts: an empty text is ignored and the old value stays.
  void setUserName(const std::wstring& v);
  void setTrueName(const std::wstring& v);
  void setPassword(const std::wstring& v);
  void setSessionId(const std::wstring& v);
  void setUserId(const std::wstring& v);
  void setConnectUserName(const std::wstring& v);
  void setConnectPassword(const std::wstring& v);
  void setSurplus(const std::wstring& v);
  void setExpireTime(const std::wstring& v);
  void setIniDownloadUrl(const std::wstring& v);
  void setPacUrl(const std::wstring& v);
  void setPacMd5(const std::wstring& v);
  void setUpdateUrl(const std::wstring& v);
  void setUpdateMd5(const std::wstring& v);
  void setIspText(const std::wstring& v);
  void setAccLineText(const std::wstring& v);
  void setAccAreaText(const std::wstring& v);
  void setListMessage(const std::wstring& v);  // also an empty text

  std::wstring getUserName() const;
  std::wstring getTrueName() const;
  std::wstring getPassword() const;  // the DEFAULT_PASSWORD setting when none stored
  std::wstring getSessionId() const;
  std::wstring getUserId() const;
  std::wstring getConnectUserName() const;
  std::wstring getConnectPassword() const;
  std::wstring getSurplus() const;
  std::wstring getUpdateUrl() const;
  std::wstring getUpdateMd5() const;
  std::wstring getIspText() const;
  std::wstring getAccLineText() const;
  std::wstring getListMessage() const;

  int32_t getUserType() const;
  void setUserType(int32_t v);
  bool getIsType() const;
  void setIsType(bool v);
  bool getIsVip() const;
  void setIsVip(bool v);
  bool getFreeHourLeft() const;
  void setFreeHourLeft(bool v);
  int32_t getIniVersion() const;
  void setIniVersion(int32_t v);

  // Lines by area.
  void clearServers();
  void storeServer(const ServerRecord& record);
  void listServers(const std::wstring& area, int32_t protocolMask,
                   std::vector<ServerRecord>& out) const;
  bool findServer(const std::wstring& id, ServerRecord& out) const;
  // Every area name followed by a NUL, then one more NUL.
  std::wstring getAreaNames() const;
  // Replaces only the latency of a line that still exists; false when it is gone.
  bool updateLatency(const std::wstring& area, const std::wstring& id, int32_t latency);

  // Service error texts.
  void loadErrorTable();
  void resetErrorTable();
  void setErrorText(int32_t code, const std::wstring& text);
  std::wstring getErrorText(int32_t code) const;

  // URL table.
  bool getUrlEntry(int slot, UrlEntry& out) const;
  std::vector<std::wstring> getUrls(int slot) const;
  int32_t getUrlInterval(int slot) const;
  void setUrlEntry(int slot, const UrlEntry& entry);
  int32_t getUrlsVersion() const;
  void setUrlsVersion(int32_t v);

  // The one change listener (UI thread only; not owned).
  void setObserver(IDataChangeNotify* observer) { observer_ = observer; }

 private:
  mutable base::CriticalSection userLock_;
  std::wstring workDir_;
  std::wstring baseDir_;
  std::wstring machineCode_;
  std::wstring mac_;
  std::wstring userName_;
  std::wstring trueName_;
  std::wstring password_;
  std::wstring sessionId_;
  int32_t userType_ = 0;
  std::wstring userId_;
  bool isType_ = false;
  std::wstring connectUserName_;
  std::wstring connectPassword_;
  std::wstring surplus_;
  bool isVip_ = false;
  bool freeHourLeft_ = false;
  std::wstring expireTime_;

  mutable base::CriticalSection serverLock_;
  LineStore lines_;  // the servers by area and the area names

  int32_t iniVersion_ = 0;
  std::wstring iniDownloadUrl_;
  std::wstring pacUrl_;
  std::wstring pacMd5_;
  std::wstring updateUrl_;
  std::wstring updateMd5_;
  uint32_t osVersion_ = 0;
  std::wstring ispText_;
  std::wstring accLineText_;
  std::wstring accAreaText_;
  std::wstring listMessage_;
  std::map<int32_t, std::wstring> errorMessages_;
  std::map<uint32_t, std::string> osNames_;
  IDataChangeNotify* observer_ = nullptr;

  mutable base::CriticalSection urlLock_;
  UrlTable urlTable_;
  int32_t urlsVersion_ = 0;
};

}  // namespace core
