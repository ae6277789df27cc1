// Ping sweeps over a scripted network: five pings at a time, spaced starts, the latency
// rules of each line, lines replaced while their ping runs, and the hand-over between
// sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/PingThreads.h"
#include "tests/core/DispatcherHarness.h"
#include "tests/support/AsciiText.h"
#include "tests/workers/ScriptedPingNetwork.h"
#include "tests/workers/WorkerHarness.h"
#include "base/portable/FixedText.h"

using namespace core;
using namespace support;

namespace {

std::string hostOf(int n) { return "127.0.0." + std::to_string(n + 1); }

ServerRecord line(const wchar_t* area, const std::wstring& id, int host, int32_t latency = 0, int32_t preset = 0) {
  return makeLine(area, id.c_str(), wide(hostOf(host)).c_str(), PROTO_PPTP, latency, preset);
}

const Reply* replyFor(const ReplyWindow& window, const std::wstring& id) {
  for (const Reply& r : window.replies)
    if (r.line.id == id) return &r;
  return nullptr;
}

int32_t storedLatency(const std::wstring& id) {
  ServerRecord stored;
  return testStore().findServer(id, stored) ? stored.latency : INT32_MIN;
}

class PingSweep : public ::testing::Test {
 protected:
  void SetUp() override { testStore().clearServers(); }

  base::UniqueHandle startSweep(const wchar_t* area) {
    return startWorker(PingAllThread, makeCommand(window.handle(), PING_AREA, PROTO_PPTP, area), context);
  }
  // Pumps until the sweeps ended and `replies` LIST_PING results came.
  void finish(std::initializer_list<HANDLE> sweeps, size_t replies) {
    for (HANDLE sweep : sweeps) ASSERT_TRUE(pumpUntilEnded(sweep));
    ASSERT_TRUE(pumpUntil([&] { return window.replies.size() >= replies; }, 30000));
    pumpUntil([] { return false; }, 50);  // a reply too many would show now
    EXPECT_EQ(window.replies.size(), replies);
    for (const Reply& r : window.replies) {
      EXPECT_EQ(r.code, LIST_SERVERS);
      EXPECT_EQ(r.status, LIST_PING);
      EXPECT_TRUE(r.hasLine);
    }
    EXPECT_EQ(marks.ping.active.load(), 0);
    EXPECT_EQ(marks.ping.threadId.load(), 0u);
  }

  ScriptedPingNetwork network;
  WorkerMarks marks;
  const WorkerContext context{&testStore(), nullptr, &network, &marks};
  ReplyWindow window;
};

TEST_F(PingSweep, FivePingsAtATimeStartedTenMillisecondsApart) {
  constexpr int LINE_COUNT = 12;
  // The first pings wait until the fifth has started, however late a loaded machine
  // starts its thread: five must then run at once.
  base::UniqueHandle fifthStarted(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<int> starts{0};
  network.onStart = [&](const std::string&) {
    if (++starts == PING_SLOT_COUNT) SetEvent(fifthStarted.get());
  };
  for (int i = 0; i < LINE_COUNT; ++i) {
    testStore().storeServer(line(L"A", L"a" + std::to_wstring(i), i));
    HostScript script;
    script.answers = {7, 7, 7, 7};
    script.echoMs = 50;
    script.gate = fifthStarted.get();
    network.script(hostOf(i), script);
  }
  const double sweepStart = clockMs();
  base::UniqueHandle sweep = startSweep(L"A");
  finish({sweep.get()}, LINE_COUNT);

  // The threads of two starts may reach the network in either order: lines go by host.
  const std::vector<PingTrace> traces = network.traces();
  ASSERT_EQ(traces.size(), static_cast<size_t>(LINE_COUNT));
  std::vector<PingTrace> byLine(LINE_COUNT);
  for (const PingTrace& trace : traces) byLine[std::stoi(trace.host.substr(8)) - 1] = trace;
  EXPECT_EQ(network.maxRunning(), PING_SLOT_COUNT);
  for (int i = 0; i < LINE_COUNT; ++i) {
    ASSERT_EQ(byLine[i].host, hostOf(i));
    // Line i starts no earlier than i pauses after the sweep began.
    EXPECT_GE(byLine[i].startMs - sweepStart, PING_START_SPACING_MS * i - 1.0) << i;
    // Beyond the first five, each line starts only after another ping ended.
    const auto endedBefore = std::count_if(traces.begin(), traces.end(),
                                           [&](const PingTrace& t) { return t.endMs <= byLine[i].startMs; });
    if (i >= PING_SLOT_COUNT) {
      EXPECT_GE(endedBefore, i - PING_SLOT_COUNT + 1) << i;
    }
  }
  for (int i = 0; i < LINE_COUNT; ++i) {
    const std::wstring id = L"a" + std::to_wstring(i);
    ASSERT_TRUE(replyFor(window, id));
    EXPECT_EQ(replyFor(window, id)->line.latency, 7);
    EXPECT_EQ(storedLatency(id), 7);
  }
}

TEST_F(PingSweep, EachLineGetsItsLatencyByTheRules) {
  const struct {
    const wchar_t* id;
    int32_t latency;
    int32_t preset;
    bool resolves;
    bool opens;
    std::vector<int> answers;
    int32_t expected;
    bool pinged;
  } lines[] = {
      {L"measured-before", 35, 0, true, true, {9, 9, 9, 9}, 35, false},
      {L"preset", 0, 20, true, true, {9, 9, 9, 9}, 20, false},
      {L"silent", 0, 0, true, true, {}, -1, true},
      {L"half-answered", 0, 0, true, true, {30, NO_ANSWER, 50, NO_ANSWER}, 40, true},
      {L"under-a-millisecond", 0, 0, true, true, {0, 0, 0, 0}, 1, true},
      {L"mixed-fast", 0, 0, true, true, {0, 3, NO_ANSWER, NO_ANSWER}, 2, true},
      {L"unresolved", 0, 0, false, true, {9, 9, 9, 9}, -1, true},
      {L"no-icmp-handle", 0, 0, true, false, {9, 9, 9, 9}, -1, true},
      {L"unreachable-before", -1, 0, true, true, {20, 20, 20, 20}, 20, true},
  };
  int host = 0;
  for (const auto& l : lines) {
    testStore().storeServer(line(L"A", l.id, host, l.latency, l.preset));
    HostScript script;
    script.resolves = l.resolves;
    script.opens = l.opens;
    script.answers = l.answers;
    network.script(hostOf(host++), script);
  }
  const double start = clockMs();
  base::UniqueHandle sweep = startSweep(L"A");
  finish({sweep.get()}, std::size(lines));

  const std::vector<PingTrace> traces = network.traces();
  host = 0;
  for (const auto& l : lines) {
    const Reply* reply = replyFor(window, l.id);
    ASSERT_TRUE(reply) << host;
    EXPECT_EQ(reply->line.latency, l.expected) << host;
    EXPECT_EQ(storedLatency(l.id), l.expected) << host;
    const bool pinged = std::any_of(traces.begin(), traces.end(),
                                    [&](const PingTrace& t) { return t.host == hostOf(host); });
    EXPECT_EQ(pinged, l.pinged) << host;
    ++host;
  }
  EXPECT_GE(replyFor(window, L"preset")->atMs - start, 79.0);  // four times its delay
}

// A new list arrives while two pings run: the removed line stays removed and the line
// that stays keeps its new key, taking only the measured latency.
TEST_F(PingSweep, LineReplacedWhileItsPingRunsTakesOnlyTheLatency) {
  HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  base::UniqueHandle gateOwner(gate);
  AppState& state = testStore();
  state.storeServer(line(L"A", L"removed", 0));
  state.storeServer(line(L"A", L"kept", 1));
  for (int host : {0, 1}) {
    HostScript script;
    script.answers = {12, 12, 12, 12};
    script.gate = gate;
    network.script(hostOf(host), script);
  }
  base::UniqueHandle sweep = startSweep(L"A");
  ASSERT_TRUE(pumpUntil([&] { return network.traces().size() == 2; }));

  state.clearServers();
  ServerRecord renewed = line(L"A", L"kept", 1);
  base::copyToField(renewed.sskey, L"new-key");
  state.storeServer(renewed);
  state.storeServer(line(L"A", L"newcomer", 2));
  SetEvent(gate);
  finish({sweep.get()}, 2);

  ServerRecord stored;
  EXPECT_FALSE(state.findServer(L"removed", stored));
  ASSERT_TRUE(state.findServer(L"kept", stored));
  EXPECT_STREQ(stored.sskey, L"new-key");
  EXPECT_EQ(stored.latency, 12);
  EXPECT_EQ(storedLatency(L"newcomer"), 0);
}

// A newer sweep stops the older one from starting pings and starts its own only after the
// older thread ended; the pings already running still reply.
TEST_F(PingSweep, NewerSweepTakesOverAfterTheOlderEnded) {
  constexpr int OLD_LINES = 12, NEW_LINES = 3;
  for (int i = 0; i < OLD_LINES + NEW_LINES; ++i) {
    const bool old = i < OLD_LINES;
    testStore().storeServer(line(old ? L"A" : L"B", (old ? L"a" : L"b") + std::to_wstring(i), i));
    HostScript script;
    script.answers = old ? std::vector<int>{5, 5, 5, 5} : std::vector<int>{9, 9, 9, 9};
    script.echoMs = old ? 30 : 0;
    network.script(hostOf(i), script);
  }
  base::UniqueHandle older;
  bool olderEndedAtFirstNewPing = false;
  bool sawNewPing = false;
  network.onStart = [&](const std::string& host) {
    if (host == hostOf(OLD_LINES) && !sawNewPing) {
      sawNewPing = true;
      olderEndedAtFirstNewPing = WaitForSingleObject(older.get(), 0) == WAIT_OBJECT_0;
    }
  };
  older = startSweep(L"A");
  ASSERT_TRUE(pumpUntil([&] { return network.traces().size() >= 2; }));
  base::UniqueHandle newer = startSweep(L"B");
  ASSERT_TRUE(pumpUntilEnded(older.get()));
  ASSERT_TRUE(pumpUntilEnded(newer.get()));
  // Every ping of the older sweep started before the newer one began, so once the newer
  // pings have replied, the started pings are all known.
  ASSERT_TRUE(pumpUntil([&] {
    for (int i = OLD_LINES; i < OLD_LINES + NEW_LINES; ++i)
      if (!replyFor(window, L"b" + std::to_wstring(i))) return false;
    return true;
  }));
  const size_t started = network.traces().size();
  finish({}, started);

  EXPECT_LT(started, static_cast<size_t>(OLD_LINES + NEW_LINES));
  EXPECT_TRUE(olderEndedAtFirstNewPing);
  for (int i = OLD_LINES; i < OLD_LINES + NEW_LINES; ++i) {
    const Reply* reply = replyFor(window, L"b" + std::to_wstring(i));
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->line.latency, 9);
  }
}

// A newer sweep takes over while all five slots of the older one are busy: once a slot
// comes free, the older sweep starts no more pings of its area.
TEST_F(PingSweep, SweepReplacedWhileAllSlotsAreBusyStartsNoMorePings) {
  constexpr int kOld = PING_SLOT_COUNT + 2;
  HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  base::UniqueHandle gateOwner(gate);
  for (int i = 0; i <= kOld; ++i) {
    const bool old = i < kOld;
    testStore().storeServer(line(old ? L"A" : L"B", (old ? L"a" : L"b") + std::to_wstring(i), i));
    HostScript script;
    script.answers = {6, 6, 6, 6};
    if (old) script.gate = gate;
    network.script(hostOf(i), script);
  }
  base::UniqueHandle older = startSweep(L"A");
  ASSERT_TRUE(pumpUntil([&] { return network.traces().size() == PING_SLOT_COUNT; }));
  // Past its last spaced start, the older sweep waits for a free slot.
  pumpUntil([] { return false; }, 20 * PING_START_SPACING_MS);
  base::UniqueHandle newer = startSweep(L"B");
  // The newer sweep has taken the mark and waits for the older one to end.
  ASSERT_TRUE(pumpUntil([&] { return marks.ping.active.load() == 0; }));
  SetEvent(gate);
  finish({older.get(), newer.get()}, PING_SLOT_COUNT + 1);

  const std::vector<PingTrace> traces = network.traces();
  ASSERT_EQ(traces.size(), static_cast<size_t>(PING_SLOT_COUNT + 1));
  for (int i = PING_SLOT_COUNT; i < kOld; ++i) {
    EXPECT_FALSE(replyFor(window, L"a" + std::to_wstring(i))) << i;
  }
  ASSERT_TRUE(replyFor(window, L"b" + std::to_wstring(kOld)));
  EXPECT_EQ(replyFor(window, L"b" + std::to_wstring(kOld))->line.latency, 6);
}

// The measurement alone: it gives 0 for no answer and leaves the record as it was when it
// cannot measure at all (the ping thread then tells unreachable from measured).
TEST(PingServer, MeasuresOrLeavesTheRecordAsItWas) {
  const struct {
    const char* what;
    bool hasAddress;
    bool resolves;
    bool opens;
    std::vector<int> answers;
    int32_t expected;  // from a latency of 7
  } cases[] = {
      {"no address", false, true, true, {5, 5, 5, 5}, 7},
      {"host does not resolve", true, false, true, {5, 5, 5, 5}, 7},
      {"no ICMP handle", true, true, false, {5, 5, 5, 5}, 7},
      {"nothing answers", true, true, true, {}, 0},
      {"last echo answers alone", true, true, true, {NO_ANSWER, NO_ANSWER, NO_ANSWER, 13}, 13},
      {"all answer", true, true, true, {10, 11, 12, 14}, 11},
  };
  for (const auto& c : cases) {
    ScriptedPingNetwork network;
    HostScript script;
    script.resolves = c.resolves;
    script.opens = c.opens;
    script.answers = c.answers;
    network.script(hostOf(0), script);
    ServerRecord record = line(L"A", L"x", 0, 7);
    if (!c.hasAddress) record.entries.clear();
    pingServer(record, network);
    EXPECT_EQ(record.latency, c.expected) << c.what;
  }
}

// Only the resolver can run here: ICMP under Wine needs raw sockets.
TEST(PingServer, SystemResolverTakesDottedAddressesAsTheyStand) {
  uint32_t address = 0;
  ASSERT_TRUE(systemPingNetwork().resolve("127.0.0.1", address));
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
  EXPECT_EQ(bytes[0], 127);
  EXPECT_EQ(bytes[3], 1);
  EXPECT_FALSE(systemPingNetwork().resolve("", address));
}

}  // namespace
