/*
 * Builds the dial tests' surroundings and runs one dial. The constructor wires the store, settings
 * and each scripted dependency into the context that the dial thread reads. dial() starts a
 * DialThread and pumps the window's messages until the thread ends, then returns its result.
 */
#include "tests/connection/DialFixture.h"
#include "base/portable/FixedText.h"

#include "tests/core/DispatcherHarness.h"
#include "tests/workers/WorkerHarness.h"

using namespace core;
using namespace support;

namespace connection {

namespace {

// Always reports DIAL_SECONDS, so every time a dial reads is fixed.
int64_t fixedClock() { return DIAL_SECONDS; }

}  // namespace

DialFixture::DialFixture() {
  state.setWorkDir(folder.path());
  state.setMachineIdentity(L"machine", L"mac", 0x601, "Windows 7");
  state.setConnectUserName(L"vpnuser");
  state.setConnectPassword(L"vpnsecret");
  settings.l2tpPreSharedKey = L"5069381724";
  settings.vpnCaSha1 = Settings::get().vpnCaSha1;
  context.state = &state;
  context.settings = &settings;
  context.ras = &ras;
  context.certificates = &certificates;
  context.gate = &gate;
  context.stop = &stop;
  context.clock = fixedClock;
  context.superviseIntervalMs = 50;
  context.switchPauseMs = 50;
}

void DialFixture::addLine(const wchar_t* id, int32_t protocols, std::vector<const wchar_t*> hosts) {
  ServerRecord line = makeLine(L"Area", id, hosts.empty() ? L"" : hosts[0], protocols);
  // The entries from makeLine are replaced by one per host, in the given order.
  line.entries.clear();
  for (const wchar_t* host : hosts) {
    ServerEntry entry = {};
    base::copyToField(entry.host, host);
    line.entries.push_back(entry);
  }
  state.storeServer(line);
}

DWORD DialFixture::dial(const wchar_t* id) {
  Command command = dialCommand(window, id);
  context.stopMark = stop.requests();
  DWORD result;
  {
    DialThread thread(command, context);
    EXPECT_TRUE(pumpUntil([&] { return WaitForSingleObject(thread.handle(), 0) == WAIT_OBJECT_0; }));
    result = thread.result;
  }
  freeCommandTexts(command);
  return result;
}

}  // namespace connection
