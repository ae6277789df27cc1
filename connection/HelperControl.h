#pragma once
// The client's side of DrelkIP as the connection manager keeps it: the named event and
// section DrelkIP takes its commands from, its process and the client's liveness mutex,
// made when DrelkIP is first started, and the DNS setting DrelkIP puts back. One command
// at a time.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstddef>
#include <cstdint>

#include "base/HandleOwner.h"
#include "base/Lock.h"
#include "connection/HelperStarter.h"

namespace core {
class AppState;
}  // namespace core

namespace connection {

// The route list DrelkIP reads at every APPLY of route mode 2, below the work folder. Its
// path is passed whatever the route mode of the command that starts DrelkIP, so a later
// connection of route mode 2 gets its routes too.
constexpr wchar_t ROUTE_LIST_FILE[] = L"route\\zhongguo.txt";

// A DNS server address text as the client keeps it.
constexpr size_t SAVED_DNS_CHARS = 42;

// The default route and its interface's DNS setting before the first connection of a run:
// the route DrelkIP changes while a tunnel is up, and what it puts back.
struct LanSetting {
  MIB_IPFORWARDROW defaultRoute = {};
  wchar_t savedDns1[SAVED_DNS_CHARS] = {};
  wchar_t savedDns2[SAVED_DNS_CHARS] = {};
  bool dnsFromDhcp = true;
};

// The system's, read now.
LanSetting captureLanSetting();

class HelperControl {
 public:
  // Every DrelkIP start passes this LAN setting, captured once.
  HelperControl(const HelperNames& names, const LanSetting& lan, core::AppState& state, IHelperStarter& starter);
  HelperControl(const HelperControl&) = delete;
  HelperControl& operator=(const HelperControl&) = delete;

  // Writes the command into the section as one 32-bit value and sets the event; first
  // starts DrelkIP (with the shared objects made) when it never started, its start failed
  // or it has ended. The command is written also when DrelkIP did not start: one that
  // starts later finds the last word. False when DrelkIP does not run.
  bool send(uint16_t command, uint16_t routeMode);
  // The end of the run: QUIT into the section (the route mode stays as the last command
  // left it) and the event set, so DrelkIP takes everything back and ends; the objects
  // are closed. Nothing when DrelkIP was never started.
  void quit();

 private:
  bool ensureRuns();
  void write(uint16_t command, uint16_t routeMode);

  const HelperNames names_;
  const LanSetting lan_;
  core::AppState& state_;
  IHelperStarter& starter_;
  base::CriticalSection lock_;
  base::UniqueHandle helperEvent_;
  base::UniqueHandle helperSection_;
  base::UniqueHandle helperProcess_;
  base::UniqueHandle clientMutex_;  // held while the manager lives: DrelkIP's sign of the client
};

}  // namespace connection
