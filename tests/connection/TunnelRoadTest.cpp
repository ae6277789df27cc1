// The tunnel road under the window: the real dispatcher and connection manager with the
// built-in workers, so DIAL reaches the dial thread over a scripted RAS and SET_ROUTING
// the client's DrelkIP control, which starts DrelkIP's loop in this process over a
// scripted system and drives it through the real named event and section.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/portable/FixedText.h"
#include "connection/ConnectManager.h"
#include "connection/ConnectionWorkers.h"
#include "connection/IpHelperThread.h"
#include "core/CommandQueue.h"
#include "core/Dispatcher.h"
#include "core/WorkerContext.h"
#include "iphelper/HelperLoop.h"
#include "iphelper/portable/Ipv4Text.h"
#include "iphelper/portable/RouteList.h"
#include "tests/connection/DialHarness.h"
#include "tests/support/JobProcess.h"
#include "tests/support/LoopbackClient.h"
#include "tests/support/ReplyWindow.h"
#include "tests/support/TestFiles.h"
#include "tests/iphelper/FakeHelperSystem.h"
#include "tests/workers/WorkerHarness.h"

namespace connection {
namespace {

using core::Command;
using core::DIAL;
using core::CONN_DISCONNECTING;
using core::DISCONNECT;
using core::EVENT_CONNECT_DEVICE;
using core::EVENT_CONNECTED;
using core::EVENT_DISCONNECTED;
using core::EVENT_OPEN_PORT;
using core::MSG_COMMAND_RESULT;
using core::SET_ROUTING;
using core::STOP;
using support::pumpUntil;
using support::Reply;

using iphelper::FakeHelperSystem;
using iphelper::LAN_GATEWAY;
using iphelper::LAN_INTERFACE;

constexpr size_t LIST_LINES = 8000;
constexpr int32_t APPLY_PART = 0x10002;
constexpr int32_t APPLY_ALL = 0x10001;
constexpr int32_t RESTORE_PART = 2;
constexpr int32_t RESTORE_ALL = 1;
constexpr DWORD TUNNEL_INTERFACE = 30;
constexpr uint32_t TUNNEL_GATEWAY = 0x0A080001u;  // 10.8.0.1

// 8,000 distinct /24 blocks from 11.0.0.0 on, as the service's lists are written.
std::string routeListText() {
  std::string text = "\xEF\xBB\xBF";
  for (uint32_t i = 0; i < LIST_LINES; ++i) text += iphelper::formatIpv4(0x0B000000u + (i << 8)) + "/24\r\n";
  return text;
}

// Starts DrelkIP's loop on a thread of this process with the arguments the client
// formatted, parsed the way DrelkIP parses its command line.
class InProcessHelper : public IHelperStarter {
 public:
  struct Start {
    std::wstring verb, program, arguments;
  };

  InProcessHelper(FakeHelperSystem& system, std::wstring journalPath)
      : system_(system), journalPath_(std::move(journalPath)) {
    runs_.reserve(RUNS_MAX);
  }
  ~InProcessHelper() override {
    for (Run& run : runs_) WaitForSingleObject(run.thread.get(), 30000);
  }

  int declines = 0;  // starts the user declines
  // The client's process as every loop started here sees it: set, the client has ended.
  base::UniqueHandle clientEnded{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::vector<Start> starts;
  iphelper::HelperArgs lastArgs;

  bool runsAsAdministrator() override { return false; }

  // A running loop holds its Run: the list never grows past its reserve.
  static constexpr size_t RUNS_MAX = 8;

  base::UniqueHandle start(const wchar_t* verb, const std::wstring& program, const std::wstring& arguments) override {
    starts.push_back(Start{verb, program, arguments});
    if (declines > 0) {
      --declines;
      return base::UniqueHandle();
    }
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW((L"DrelkIP.exe " + arguments).c_str(), &count);
    if (!argv) return base::UniqueHandle();
    const std::vector<std::wstring> args(argv + 1, argv + count);
    LocalFree(argv);
    if (runs_.size() == RUNS_MAX) return base::UniqueHandle();
    runs_.emplace_back();
    Run& run = runs_.back();
    if (!iphelper::parseHelperArgs(args, run.args)) return base::UniqueHandle();
    lastArgs = run.args;
    run.context.system = &system_;
    run.context.journalPath = journalPath_;
    run.context.majorVersion = 6;
    run.context.clientProcess = clientEnded.get();
    run.thread.reset(CreateThread(nullptr, 0, procedure, &run, 0, nullptr));
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), run.thread.get(), GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return base::UniqueHandle(copy);
  }

  bool lastEnded() { return !runs_.empty() && WaitForSingleObject(runs_.back().thread.get(), 30000) == WAIT_OBJECT_0; }

 private:
  struct Run {
    iphelper::HelperArgs args;
    iphelper::HelperContext context;
    base::UniqueHandle thread;
  };
  static DWORD WINAPI procedure(LPVOID run) {
    auto* r = static_cast<Run*>(run);
    iphelper::runHelper(r->args, r->context);
    return 0;
  }

  FakeHelperSystem& system_;
  std::wstring journalPath_;
  std::vector<Run> runs_;
};

constexpr wchar_t CHILD_SUFFIX_VARIABLE[] = L"DRELK_ROAD_CLIENT_SUFFIX";
constexpr wchar_t CHILD_WORKDIR_VARIABLE[] = L"DRELK_ROAD_CLIENT_WORKDIR";
constexpr DWORD CHILD_LIFE_MS = 180000;  // the test kills it long before

HelperNames roadNames(const std::wstring& suffix) {
  HelperNames names;
  names.event = L"DrelkRoadEvent_" + suffix;
  names.section = L"DrelkRoadSection_" + suffix;
  names.clientMutex = L"DrelkRoadClient_" + suffix;
  return names;
}

// Starts the dispatcher's threads as it does, except that the DrelkIP control thread of a
// SET_ROUTING is held back while holdHelperControl is set: a command still in flight.
bool g_holdHelperControl = false;
std::vector<base::UniqueHandle> g_heldThreads;

bool startHoldingHelperControl(LPTHREAD_START_ROUTINE procedure, void* argument) {
  const bool held = g_holdHelperControl && procedure == IpHelperThread;
  base::UniqueHandle thread(CreateThread(nullptr, 0, procedure, argument, held ? CREATE_SUSPENDED : 0, nullptr));
  if (!thread) return false;
  if (held) g_heldThreads.push_back(std::move(thread));
  return true;
}

// What the manager captures before the first connection: the LAN's default route and its
// DHCP setting, as the scripted system has them.
LanSetting scriptedLanSetting() {
  LanSetting lan;
  lan.defaultRoute.dwForwardIfIndex = LAN_INTERFACE;
  lan.dnsFromDhcp = true;
  base::copyToField(lan.savedDns1, L"192.168.1.1");
  return lan;
}
const LanSetting SCRIPTED_LAN = scriptedLanSetting();

class TunnelRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    workDir = folder / L"V30";
    CreateDirectoryW(workDir.c_str(), nullptr);
    CreateDirectoryW((workDir + L"\\route").c_str(), nullptr);
    ASSERT_TRUE(support::writeBytes(workDir + L"\\route\\zhongguo.txt", routeListText()));
    listed = iphelper::parseRouteList(routeListText()).routes;
    ASSERT_EQ(listed.size(), LIST_LINES);

    state.setWorkDir(workDir);
    state.setMachineIdentity(L"machine", L"mac", 0x601, "Windows 7");
    state.setConnectUserName(L"vpnuser");
    state.setConnectPassword(L"vpnsecret");
    state.storeServer(makeLine(L"Area", L"pptp", L"127.0.0.11", core::PROTO_PPTP));

    // The dispatcher makes the connection manager over this context, as the program's does.
    context.state = &state;
    // Not the client's fixed port, which other tests' PAC servers take and let go.
    context.pacFirstPort = support::freeLoopbackPort();
    context.ras = &ras;
    context.dialGate = &gate;
    context.helperStarter = &helper;
    context.helperNames = roadNames(std::to_wstring(GetCurrentProcessId()));
    context.lanSetting = &SCRIPTED_LAN;
    names = context.helperNames;
    clientMutexName = context.helperNames.clientMutex;
    workers = clientCommandWorkers(context);

    before = system.tableKeys();
    savedDns = system.dns[LAN_INTERFACE];
    setup.queue = &queue;
    workerContext.state = &state;
    setup.context = &workerContext;
    setup.workers = &workers;
    setup.startThread = startHoldingHelperControl;
    dispatcher.reset(CreateThread(nullptr, 0, core::DispatcherThread, &setup, 0, nullptr));
    queue.dispatcherThread = dispatcher.get();
  }

  void TearDown() override {
    stop();
    g_holdHelperControl = false;
    for (base::UniqueHandle& thread : g_heldThreads) ResumeThread(thread.get());
    for (base::UniqueHandle& thread : g_heldThreads)
      pumpUntil([&] { return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; });
    g_heldThreads.clear();
  }

  void stop() {
    if (!dispatcher) return;
    post(STOP, 0);
    EXPECT_TRUE(pumpUntil([&] { return WaitForSingleObject(dispatcher.get(), 0) == WAIT_OBJECT_0; }, 60000));
    dispatcher.reset();
  }

  void post(int32_t code, int32_t flags, const wchar_t* lineId = nullptr) {
    queue.post(support::makeCommand(window.handle(), code, flags, lineId, nullptr,
                                    code == SET_ROUTING ? MSG_COMMAND_RESULT : rasDialEventMessage()));
  }

  // Posts SET_ROUTING and waits for its last reply (status 0).
  bool setRouting(int32_t flags) {
    const size_t written = statuses(HELPER_COMMAND_WRITTEN) + 1;
    post(SET_ROUTING, flags);
    return pumpUntil([&] { return statuses(HELPER_COMMAND_WRITTEN) >= written; });
  }

  size_t statuses(int32_t status) const {
    size_t n = 0;
    for (const Reply& r : window.repliesTo(SET_ROUTING)) n += r.status == status;
    return n;
  }

  bool waitForEvent(WPARAM event) {
    return pumpUntil([&] { return countOf(event) > 0; });
  }
  size_t countOf(WPARAM event) const {
    size_t n = 0;
    for (const WindowEvent& e : window.events) n += e.event == event;
    return n;
  }

  // Every route call of DrelkIP so far was for a listed block through the LAN's gateway.
  void expectOnlyListedRoutes() {
    std::set<std::pair<uint32_t, uint32_t>> list;
    for (const iphelper::RouteEntry& r : listed)
      list.insert({iphelper::swapByteOrder(r.destination), iphelper::swapByteOrder(r.mask)});
    base::ScopedLock held(system.lock);
    for (const auto* calls : {&system.createCalls, &system.deleteCalls}) {
      for (const MIB_IPFORWARDROW& row : *calls) {
        EXPECT_TRUE(list.count({row.dwForwardDest, row.dwForwardMask})) << row.dwForwardDest;
        EXPECT_EQ(row.dwForwardNextHop, iphelper::swapByteOrder(LAN_GATEWAY));
        EXPECT_EQ(row.dwForwardIfIndex, LAN_INTERFACE);
      }
    }
  }

  size_t routesAdded() {
    const size_t now = system.tableKeys().size();
    return now > before.size() ? now - before.size() : 0;
  }
  iphelper::DnsSetting lanDns() {
    base::ScopedLock held(system.lock);
    return system.dns[LAN_INTERFACE];
  }
  bool tunnelDnsSet() { return lanDns() == iphelper::tunnelDnsSetting(); }
  bool nothingApplied() { return system.tableKeys() == before && lanDns() == savedDns; }

  // The tunnel came up: RAS put its own default route first in the table.
  void tunnelUp() {
    base::ScopedLock held(system.lock);
    system.addRow(iphelper::routeRow(0, 0, TUNNEL_GATEWAY, TUNNEL_INTERFACE, 1));
    system.names[TUNNEL_INTERFACE] = L"_Drelk_VPN";
    before = system.tableKeys();
  }

  support::TempFolder folder;
  std::wstring workDir;
  std::vector<iphelper::RouteEntry> listed;
  core::AppState state;
  ScriptedRas ras;
  DialGate gate;
  FakeHelperSystem system;
  InProcessHelper helper{system, folder / L"DrelkIP.journal"};
  HelperNames names;
  std::wstring clientMutexName;
  ConnectionContext context;
  core::CommandWorkers workers;
  std::set<FakeHelperSystem::RouteKey> before;
  iphelper::DnsSetting savedDns;
  EventWindow window;  // the connection events and SET_ROUTING's replies
  core::CommandQueue queue{folder / L"rtconfig"};
  core::WorkerContext workerContext;
  core::DispatcherSetup setup;
  base::UniqueHandle dispatcher;
};

TEST_F(TunnelRoadTest, AStaleDisconnectDoesNotEndTheNextDialWhichTheNextDisconnectEnds) {
  ras.notifications = {{RASCS_OpenPort, 0}, {RASCS_ConnectDevice, 0}, {RASCS_Connected, 0}};
  ras.statuses = {{NO_ERROR, RASCS_Connected, 0}};
  post(DISCONNECT, 0);  // no connection yet: it sets the manager's stop event
  post(DIAL, 0, L"pptp");
  ASSERT_TRUE(waitForEvent(EVENT_CONNECTED));
  // The supervision goes on past its first look: the stale stop was not taken for this dial.
  ASSERT_TRUE(pumpUntil([&] {
    base::ScopedLock held(ras.lock);
    return ras.statusReads >= 2;
  }));
  EXPECT_TRUE(ras.hungUp.empty());
  post(DISCONNECT, 0);
  ASSERT_TRUE(waitForEvent(EVENT_DISCONNECTED));
  EXPECT_EQ(window.eventCodes(), (std::vector<WPARAM>{EVENT_OPEN_PORT, EVENT_CONNECT_DEVICE, EVENT_CONNECTED,
                                                      CONN_DISCONNECTING, EVENT_DISCONNECTED}));
  EXPECT_EQ(ras.hungUp.size(), 1u);
  EXPECT_EQ(ras.deletedEntries, std::vector<std::wstring>{L"_Drelk_VPN"});
}

TEST_F(TunnelRoadTest, StopEndsADialThatIsUp) {
  ras.notifications = {{RASCS_OpenPort, 0}, {RASCS_Connected, 0}};
  ras.statuses = {{NO_ERROR, RASCS_Connected, 0}};
  post(DIAL, 0, L"pptp");
  ASSERT_TRUE(waitForEvent(EVENT_CONNECTED));
  stop();
  EXPECT_EQ(window.eventCodes(),
            (std::vector<WPARAM>{EVENT_OPEN_PORT, EVENT_CONNECTED, CONN_DISCONNECTING, EVENT_DISCONNECTED}));
  EXPECT_EQ(ras.hungUp.size(), 1u);
  EXPECT_EQ(ras.activeDials, 0);
}

// DIAL, DIAL again while the first is up, then DISCONNECT while the second waits in the
// gate for the first: the stop ends both, so no tunnel is left up that the window does not
// know of, and the next connect goes through.
TEST_F(TunnelRoadTest, ADisconnectWhileTheNextDialWaitsInTheGateEndsThatDialToo) {
  ras.notifications = {{RASCS_OpenPort, 0}, {RASCS_Connected, 0}};
  ras.statuses = {{NO_ERROR, RASCS_Connected, 0}};
  post(DIAL, 0, L"pptp");
  ASSERT_TRUE(waitForEvent(EVENT_CONNECTED));
  post(DIAL, 0, L"pptp");
  post(DISCONNECT, 0);
  ASSERT_TRUE(pumpUntil([&] { return countOf(EVENT_DISCONNECTED) == 2; }));
  // The second dial ended at the gate: it sent its last event alone and dialled nothing.
  EXPECT_EQ(window.eventCodes(), (std::vector<WPARAM>{EVENT_OPEN_PORT, EVENT_CONNECTED, CONN_DISCONNECTING,
                                                      EVENT_DISCONNECTED, EVENT_DISCONNECTED}));
  {
    base::ScopedLock held(ras.lock);
    EXPECT_EQ(ras.dials.size(), 1u);
    EXPECT_EQ(ras.activeDials, 0);
  }
  post(DIAL, 0, L"pptp");
  ASSERT_TRUE(pumpUntil([&] { return countOf(EVENT_CONNECTED) == 2; }));
  post(DISCONNECT, 0);
  ASSERT_TRUE(pumpUntil([&] { return countOf(EVENT_DISCONNECTED) == 3; }));
  base::ScopedLock held(ras.lock);
  EXPECT_EQ(ras.dials.size(), 2u);
  EXPECT_EQ(ras.activeDials, 0);
}

// STOP in a run that never connected: the manager made in the run is shut down at once,
// its PAC server with it; no DrelkIP object was ever made, so no command is written and
// nothing is started.
TEST_F(TunnelRoadTest, StopInARunThatNeverConnectedEndsThePacServerAndTouchesNoHelper) {
  base::WinsockUse winsock;
  // Made as the dispatcher makes it for the first connection command.
  const uint16_t pacPort = CConnectManager::getInstance(context).pacPort();
  ASSERT_NE(pacPort, 0);
  EXPECT_TRUE(support::connectLoopback(pacPort));
  stop();
  EXPECT_FALSE(support::connectLoopback(pacPort));
  EXPECT_TRUE(helper.starts.empty());
  EXPECT_FALSE(base::UniqueHandle(OpenFileMappingW(FILE_MAP_READ, FALSE, names.section.c_str())));
  EXPECT_FALSE(base::UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, names.event.c_str())));
  EXPECT_FALSE(base::UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, names.clientMutex.c_str())));
  EXPECT_TRUE(window.events.empty());
  EXPECT_TRUE(window.repliesTo(SET_ROUTING).empty());
}

// The client closes while the tunnel's routes are applied: the window's restore goes out
// with STOP right behind it, and the restore's thread runs only once shut-down is over. It
// finds no manager (none is made again, no DrelkIP started after the client closed) and
// ends without a word; DrelkIP had the quit command and took everything back.
TEST_F(TunnelRoadTest, ClosingWithSetRoutingInFlightLeavesNothingToTheLateThread) {
  tunnelUp();
  ASSERT_TRUE(setRouting(APPLY_PART));
  ASSERT_TRUE(pumpUntil([&] { return routesAdded() == LIST_LINES && tunnelDnsSet(); }, 120000));
  const size_t replies = window.repliesTo(SET_ROUTING).size();
  g_holdHelperControl = true;
  post(SET_ROUTING, RESTORE_PART);
  stop();
  ASSERT_EQ(g_heldThreads.size(), 1u);
  EXPECT_TRUE(helper.lastEnded());
  EXPECT_TRUE(nothingApplied());
  ResumeThread(g_heldThreads[0].get());
  ASSERT_TRUE(pumpUntil([&] { return WaitForSingleObject(g_heldThreads[0].get(), 0) == WAIT_OBJECT_0; }));
  EXPECT_EQ(window.repliesTo(SET_ROUTING).size(), replies);
  EXPECT_EQ(helper.starts.size(), 1u);
}

// DrelkIP's section cannot be mapped (an object too small for a command holds its name:
// a one-byte file's mapping). The client writes nothing but still signals, and replies as
// for a written command; DrelkIP, woken, cannot read either and pauses; STOP closes the
// section without the quit word, and DrelkIP goes with the client.
TEST_F(TunnelRoadTest, ASectionThatCannotBeMappedIsSignalledButNotWritten) {
  const std::wstring file = folder / L"section.bin";
  ASSERT_TRUE(support::writeBytes(file, "x"));
  const base::UniqueHandle opened(
      CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  const base::UniqueHandle taken(
      CreateFileMappingW(opened.get(), nullptr, PAGE_READONLY, 0, 0, names.section.c_str()));
  ASSERT_TRUE(taken);
  ASSERT_TRUE(setRouting(APPLY_PART));
  EXPECT_EQ(statuses(HELPER_NOT_STARTED), 0u);
  ASSERT_TRUE(pumpUntil([&] {
    base::ScopedLock held(system.lock);
    return std::count(system.pauses.begin(), system.pauses.end(), iphelper::FAILURE_PAUSE_MS) > 0;
  }));
  EXPECT_TRUE(nothingApplied());
  stop();
  EXPECT_TRUE(helper.lastEnded());
  EXPECT_TRUE(nothingApplied());
  EXPECT_EQ(support::readBytes(file), "x");
}

// Connect with "Opt_part", then disconnect: DrelkIP, started once, routes every listed
// block around the tunnel through the LAN's gateway, forces the DNS server, and takes
// both back; at STOP it ends.
TEST_F(TunnelRoadTest, EightThousandListedRoutesAndTheDnsServerAppliedAndTakenBack) {
  tunnelUp();
  ASSERT_TRUE(setRouting(APPLY_PART));
  ASSERT_TRUE(pumpUntil([&] { return routesAdded() == LIST_LINES && tunnelDnsSet(); }, 120000));
  ASSERT_TRUE(setRouting(RESTORE_PART));
  ASSERT_TRUE(pumpUntil([&] { return nothingApplied(); }, 120000));
  expectOnlyListedRoutes();
  {
    base::ScopedLock held(system.lock);
    EXPECT_EQ(system.createCalls.size(), LIST_LINES);
    EXPECT_EQ(system.deleteCalls.size(), LIST_LINES);
  }
  stop();
  EXPECT_TRUE(helper.lastEnded());
  ASSERT_EQ(helper.starts.size(), 1u);
  EXPECT_EQ(helper.starts[0].verb, L"runas");
  EXPECT_EQ(helper.starts[0].program, workDir + L"\\DrelkIP.exe");
  EXPECT_EQ(helper.lastArgs.routeListPath, workDir + L"\\route\\zhongguo.txt");
  EXPECT_EQ(helper.lastArgs.savedDns, (iphelper::DnsSetting{true, 0xC0A80101u, iphelper::NO_DNS_SERVER}));
  EXPECT_TRUE(helper.lastArgs.hasDefaultInterface);
  EXPECT_EQ(helper.lastArgs.defaultInterface, LAN_INTERFACE);
  EXPECT_EQ(statuses(HELPER_NOT_STARTED), 0u);
  EXPECT_TRUE(nothingApplied());
}

// DrelkIP was started by a connection of route mode 1: a later connection of route mode
// 2 still gets its routes.
TEST_F(TunnelRoadTest, TheListReachesDrelkIpWhateverTheFirstRouteMode) {
  ASSERT_TRUE(setRouting(APPLY_ALL));
  ASSERT_TRUE(pumpUntil([&] { return tunnelDnsSet(); }));
  ASSERT_TRUE(setRouting(RESTORE_ALL));
  ASSERT_TRUE(pumpUntil([&] { return nothingApplied(); }));
  EXPECT_EQ(system.createCalls.size(), 0u);
  ASSERT_TRUE(setRouting(APPLY_PART));
  ASSERT_TRUE(pumpUntil([&] { return routesAdded() == LIST_LINES && tunnelDnsSet(); }, 120000));
  EXPECT_EQ(helper.starts.size(), 1u);
}

// The client dies while the tunnel is up with its routes: DrelkIP finds its process ended
// (its liveness mutex still held in this process), hangs the tunnel up, takes everything
// back and ends. The killed client below shows the mutex going with the process.
TEST_F(TunnelRoadTest, AClientThatDiesLeavesNothingApplied) {
  tunnelUp();
  system.rasConnections = {{reinterpret_cast<HRASCONN>(0x51), clientMutexName}};
  ASSERT_TRUE(setRouting(APPLY_PART));
  ASSERT_TRUE(pumpUntil([&] { return routesAdded() == LIST_LINES && tunnelDnsSet(); }, 120000));
  SetEvent(helper.clientEnded.get());
  ASSERT_TRUE(helper.lastEnded());
  EXPECT_TRUE(nothingApplied());
  expectOnlyListedRoutes();
  EXPECT_EQ(system.hungUp, std::vector<HRASCONN>{reinterpret_cast<HRASCONN>(0x51)});
  EXPECT_EQ(system.deletedEntries, std::vector<std::wstring>{clientMutexName});
}

// The user declines to elevate DrelkIP: status 1, then 0 for the same command; the next
// SET_ROUTING starts it again, and one that finds it ended starts it once more.
TEST_F(TunnelRoadTest, AFailedOrEndedDrelkIpIsStartedAgainByTheNextCommand) {
  helper.declines = 1;
  ASSERT_TRUE(setRouting(APPLY_ALL));
  std::vector<int32_t> seen;
  for (const Reply& r : window.repliesTo(SET_ROUTING)) seen.push_back(r.status);
  EXPECT_EQ(seen, (std::vector<int32_t>{HELPER_NOT_STARTED, HELPER_COMMAND_WRITTEN}));
  ASSERT_TRUE(setRouting(APPLY_ALL));
  ASSERT_TRUE(pumpUntil([&] { return tunnelDnsSet(); }));
  EXPECT_EQ(helper.starts.size(), 2u);
  // DrelkIP ends (it lost its client for a moment); the next command starts a new one.
  post(SET_ROUTING, static_cast<int32_t>(0xFFFF0001u));
  ASSERT_TRUE(helper.lastEnded());
  ASSERT_TRUE(setRouting(APPLY_PART));
  ASSERT_TRUE(pumpUntil([&] { return routesAdded() == LIST_LINES; }, 120000));
  EXPECT_EQ(helper.starts.size(), 3u);
  EXPECT_EQ(statuses(HELPER_NOT_STARTED), 1u);
}

// The client's side alone, in a process of its own that the test below kills once
// DrelkIP applied its command. DrelkIP's loop runs in that test's process.
TEST(TunnelClientProcess, DISABLED_ClientRole) {
  wchar_t suffix[64] = {};
  wchar_t workDir[MAX_PATH + 1] = {};
  ASSERT_TRUE(GetEnvironmentVariableW(CHILD_SUFFIX_VARIABLE, suffix, 64));
  ASSERT_TRUE(GetEnvironmentVariableW(CHILD_WORKDIR_VARIABLE, workDir, MAX_PATH));
  core::AppState state;
  state.setWorkDir(workDir);
  // DrelkIP "runs" for as long as this event is not set: never.
  class RunningElsewhere : public IHelperStarter {
   public:
    bool runsAsAdministrator() override { return true; }
    base::UniqueHandle start(const wchar_t*, const std::wstring&, const std::wstring&) override {
      return base::UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    }
  } starter;
  ConnectionContext context;
  context.state = &state;
  context.helperStarter = &starter;
  context.helperNames = roadNames(suffix);
  context.lanSetting = &SCRIPTED_LAN;
  CConnectManager::getInstance(context);
  Command command = support::makeCommand(nullptr, SET_ROUTING, APPLY_PART);
  base::UniqueHandle thread(
      CreateThread(nullptr, 0, IpHelperThread, core::makeWorkerJob(command, nullptr).release(), 0, nullptr));
  ASSERT_TRUE(thread);
  WaitForSingleObject(thread.get(), CHILD_LIFE_MS);
  Sleep(CHILD_LIFE_MS);
}

// The client's process is killed while the tunnel is up with its routes: DrelkIP finds
// its liveness mutex gone, hangs the tunnel up, takes everything back and ends.
TEST_F(TunnelRoadTest, AClientProcessThatIsKilledLeavesNothingApplied) {
  tunnelUp();
  const std::wstring suffix = std::to_wstring(GetCurrentProcessId()) + L"_child";
  const HelperNames names = roadNames(suffix);
  system.rasConnections = {{reinterpret_cast<HRASCONN>(0x52), names.clientMutex}};
  wchar_t program[MAX_PATH + 1] = {};
  ASSERT_TRUE(GetModuleFileNameW(nullptr, program, MAX_PATH));
  SetEnvironmentVariableW(CHILD_SUFFIX_VARIABLE, suffix.c_str());
  SetEnvironmentVariableW(CHILD_WORKDIR_VARIABLE, workDir.c_str());
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  support::JobProcess client;
  ASSERT_TRUE(support::startInJob(program,
                         L"\"" + std::wstring(program) +
                             L"\" --gtest_also_run_disabled_tests --gtest_filter=TunnelClientProcess.DISABLED_ClientRole",
                         false, startup, client));
  // DrelkIP starts once the client holds its mutex, as the client starts it.
  ASSERT_TRUE(pumpUntil([&] { return base::UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, names.clientMutex.c_str())).valid(); },
                        60000));
  iphelper::HelperArgs args;
  args.eventName = names.event;
  args.sectionName = names.section;
  args.savedDns = savedDns;
  args.routeListPath = workDir + L"\\route\\zhongguo.txt";
  args.vpnEntryName = names.clientMutex;
  args.hasDefaultInterface = true;
  args.defaultInterface = LAN_INTERFACE;
  std::wstring arguments;
  ASSERT_TRUE(iphelper::formatHelperArgs(args, arguments));
  ASSERT_TRUE(helper.start(L"open", L"DrelkIP.exe", arguments));
  ASSERT_TRUE(pumpUntil([&] { return routesAdded() == LIST_LINES && tunnelDnsSet(); }, 120000));
  ASSERT_TRUE(TerminateProcess(client.process.get(), 1));
  ASSERT_TRUE(helper.lastEnded());
  EXPECT_TRUE(nothingApplied());
  expectOnlyListedRoutes();
  EXPECT_EQ(system.hungUp, std::vector<HRASCONN>{reinterpret_cast<HRASCONN>(0x52)});
  EXPECT_EQ(system.deletedEntries, std::vector<std::wstring>{names.clientMutex});
}

}  // namespace
}  // namespace connection
