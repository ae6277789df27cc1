#pragma once
// The client's side of DrelkIP for tests: the liveness mutex, the event and the section
// made under names of this test process, and commands written as the client writes them.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/HandleOwner.h"
#include "iphelper/portable/HelperArgs.h"

namespace iphelper {

class HelperClient {
 public:
  HelperClient();
  // Stores the command word in one 32-bit write and sets the event.
  void send(uint16_t command, uint16_t routeMode);
  // The client ends: its mutex handle goes.
  void vanish() { mutex_.reset(); }
  // Signals a command that does nothing (7) until DrelkIP takes the signal, which it does
  // only in its loop, past its start; false when it did not within timeoutMs.
  bool waitUntilServed(DWORD timeoutMs = 30000);
  // Arguments naming these objects; the DNS setting and the list as given.
  HelperArgs args(const DnsSetting& saved, const std::wstring& routeListPath) const;

  const std::wstring& eventName() const { return eventName_; }
  const std::wstring& sectionName() const { return sectionName_; }
  const std::wstring& mutexName() const { return mutexName_; }

 private:
  std::wstring eventName_, sectionName_, mutexName_;
  base::UniqueHandle event_, section_, mutex_;
};

// Polls done() until it holds; false after timeoutMs (generous: Wine under an emulator is slow).
bool waitUntil(const std::function<bool()>& done, DWORD timeoutMs = 30000);

}  // namespace iphelper
