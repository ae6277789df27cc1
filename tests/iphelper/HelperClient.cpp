/*
 * Gives each client its own named mutex, auto-reset event and page-file-backed section, named from
 * the process id and a per-process counter. send writes a command word into the section's first 32
 * bits and sets the event. waitUntil polls a condition until a timeout, and waitUntilServed
 * combines the two: it signals the do-nothing command 7 and waits until the helper has taken that
 * signal.
 */
#include "tests/iphelper/HelperClient.h"

#include "iphelper/portable/IpHelperCommand.h"

namespace iphelper {

HelperClient::HelperClient() {
  // The counter is shared by every HelperClient in the process, so two clients in one test, or
  // clients in later tests, get different names; the process id keeps names of concurrent test
  // processes apart.
  static LONG counter = 0;
  const std::wstring suffix = std::to_wstring(GetCurrentProcessId()) + L"_" +
                              std::to_wstring(InterlockedIncrement(&counter));
  eventName_ = L"DrelkTestEvent_" + suffix;
  sectionName_ = L"DrelkTestSection_" + suffix;
  mutexName_ = L"DrelkTestClient_" + suffix;
  mutex_.reset(CreateMutexW(nullptr, FALSE, mutexName_.c_str()));
  // bManualReset is FALSE, so a single successful wait resets the event; waitUntilServed depends
  // on this.
  event_.reset(CreateEventW(nullptr, FALSE, FALSE, eventName_.c_str()));
  section_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, IPHELPER_SECTION_BYTES,
                                    sectionName_.c_str()));
}

void HelperClient::send(uint16_t command, uint16_t routeMode) {
  base::UniqueMapView view(MapViewOfFile(section_.get(), FILE_MAP_WRITE, 0, 0, IPHELPER_SECTION_BYTES));
  // If the view cannot be mapped the word is not written, but the event is still set.
  if (view)
    InterlockedExchange(static_cast<volatile LONG*>(view.get()),
                        static_cast<LONG>(packCommandWord(command, routeMode)));
  SetEvent(event_.get());
}

HelperArgs HelperClient::args(const DnsSetting& saved, const std::wstring& routeListPath) const {
  HelperArgs a;
  a.eventName = eventName_;
  a.sectionName = sectionName_;
  a.savedDns = saved;
  a.routeListPath = routeListPath;
  a.vpnEntryName = mutexName_;
  return a;
}

bool HelperClient::waitUntilServed(DWORD timeoutMs) {
  send(7, ROUTE_MODE_ALL);
  // The event resets when a wait takes it: one this thread took is signalled again.
  return waitUntil(
      [&] {
        // A timeout means the event is no longer signalled, so the helper's wait took it.
        if (WaitForSingleObject(event_.get(), 0) == WAIT_TIMEOUT) return true;
        SetEvent(event_.get());
        return false;
      },
      timeoutMs);
}

bool waitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction gives the right elapsed time even when GetTickCount wraps past zero.
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

}  // namespace iphelper
