#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/core/DispatcherHarness.h"
#include "tests/core/HeapMarks.h"
#include "tests/support/TestFiles.h"
#include "base/Files.h"
#include "base/portable/FixedText.h"
#include "core/portable/ConnectionEventCodes.h"

using namespace core;
using namespace support;

namespace {

class DispatcherTest : public testing::Test {
 protected:
  // The failure switch and the call log are process-wide harness state, so they are reset before
  // every test.
  void SetUp() override {
    setup.queue = &queue;
    setup.context = &context;
    setup.workers = &workers;
    setup.startServiceWorker = recordServiceWorker;
    setup.shellExecute = recordShellExecute;
    g_serviceFails = false;
    takeCalls();
  }

  void TearDown() override {
    // Tests that never started the thread, or that joined it and cleared the handle, skip the
    // stop.
    if (!thread) return;
    queue.post(command(STOP));
    // The wait pumps messages, so replies the dispatcher sends to this thread's window while
    // stopping are still processed.
    pumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; });
    CloseHandle(thread);
  }

  void start() {
    thread = CreateThread(nullptr, 0, DispatcherThread, &setup, 0, nullptr);
    // The queue is told which thread is the dispatcher; the STOP test checks that the dispatcher
    // clears this on exit.
    queue.dispatcherThread = thread;
  }

  Command command(int32_t code, int32_t flags = 0, const wchar_t* text = nullptr,
                  UINT message = MSG_COMMAND_RESULT) {
    // Every command is addressed to the test window, so replies land in window.replies; message
    // picks the window message that carries the reply.
    return makeCommand(window.handle(), code, flags, text, nullptr, message);
  }

  void post(int32_t code, int32_t flags = 0, const wchar_t* text = nullptr,
            UINT message = MSG_COMMAND_RESULT) {
    queue.post(command(code, flags, text, message));
  }

  // Posts INIT_ERRORS as a marker and waits for its reply: every command posted before it
  // has been handled or handed over. Returns the replies before the marker.
  std::vector<Reply> settle() {
    // Only the marker's code is looked for; its flags are arbitrary.
    post(INIT_ERRORS, 0x5EED);
    auto marker = [&] {
      for (const Reply& r : window.replies)
        if (r.code == INIT_ERRORS) return true;
      return false;
    };
    // A timeout is reported, but the replies gathered so far are still returned.
    EXPECT_TRUE(pumpUntil(marker));
    pumpPending();  // messages posted before the marker's reply was sent
    std::vector<Reply> before;
    for (const Reply& r : window.replies)
      if (r.code != INIT_ERRORS) before.push_back(r);
    return before;
  }

  bool waitForReplies(size_t count) {
    // The check is at least count rather than exactly count, because own-thread workers may reply
    // after the marker.
    return pumpUntil([&] { return window.replies.size() >= count; });
  }

  TempFolder folder;
  CommandQueue queue{folder / L"rtconfig"};
  AppState state;
  WorkerContext context{&state};
  CommandWorkers workers = {};
  ReplyWindow window;
  DispatcherSetup setup;
  HANDLE thread = nullptr;
};

// Builds a PPTP server record in the given area; its id is always "line".
ServerRecord lineIn(const wchar_t* area) {
  ServerRecord r{};
  base::copyToField(r.area, area);
  base::copyToField(r.id, L"line");
  r.protocols = PROTO_PPTP;
  return r;
}

TEST_F(DispatcherTest, ServiceCodesGoToTheServiceWorkerInOrderWithTheirCommand) {
  const int32_t codes[] = {LOAD_PACKED_INI, LOGIN,    TRYOUT,    HEARTBEAT,   USERINFO,
                           LINKINIUPDATE,   GETFREE,  ERRCODE,   DOWNLOAD_INI, SOFTUPDATE,
                           PUBLIC_IP,       OPEN_URL, OPEN_CHAT, SREGIST,     TJLOGIN,
                           CHKPACS,         CHK_ROUTES, DOWNLOAD_PAC, DOWNLOAD_ROUTES};
  // Flags of code*10 and a per-code text let each recorded call be matched to its own command.
  for (int32_t code : codes) post(code, code * 10, (L"text " + std::to_wstring(code)).c_str());
  start();
  EXPECT_TRUE(settle().empty()) << "the service worker replies, not the dispatcher";
  std::vector<Call> calls = takeCalls();
  // One service call per posted code shows that none was dropped or doubled.
  ASSERT_EQ(calls.size(), sizeof(codes) / sizeof(codes[0]));
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, "service");
    EXPECT_EQ(calls[i].code, codes[i]);
    EXPECT_EQ(calls[i].flags, codes[i] * 10);
    EXPECT_EQ(calls[i].text, L"text " + std::to_wstring(codes[i]));
  }
}

TEST_F(DispatcherTest, LineListRequestsRunWithFlagsOneWhenOddOrZeroAndAreDroppedWhenEven) {
  struct Case {
    int32_t code, flags;
    bool runs;
  };
  const Case cases[] = {
      {VPNLIST, 2, false},      {VPNLIST, 0, true},       {VPNLISTZIP, 3, true},
      {VPNLISTZIP, 0xFFFF, true}, {VPNLISTZIP, 4, false}, {VPNLISTPHPZIP, 1, true},
      {VPNLISTPHPZIP, 0x10, false},
  };
  // Odd or zero flags run and even nonzero flags drop: 2, 4 and 0x10 drop, while 0, 1, 3 and
  // 0xFFFF run.
  for (const Case& c : cases) post(c.code, c.flags);
  start();
  EXPECT_TRUE(settle().empty());
  std::vector<Call> calls = takeCalls();
  // next walks the recorded calls in step with the cases that run, so order is checked as well.
  size_t next = 0;
  for (const Case& c : cases) {
    if (!c.runs) continue;
    SCOPED_TRACE(testing::Message() << c.code << " flags " << c.flags);
    ASSERT_LT(next, calls.size());
    EXPECT_EQ(calls[next].code, c.code);
    // The worker always sees flags 1, whatever was posted; for example, VPNLISTZIP with 0xFFFF is
    // recorded with 1.
    EXPECT_EQ(calls[next].flags, 1);
    ++next;
  }
  // Consuming every call proves that no dropped case reached the service.
  EXPECT_EQ(next, calls.size());
}

TEST_F(DispatcherTest, GetUrlsStartsTheStoredTableThreadThenTheServiceByBits) {
  workers.loadUrls = echoWorker;
  setup.startThread = recordAndStartThread;
  post(GET_URLS, 1);
  post(GET_URLS, 2);
  post(GET_URLS, 3);
  start();
  settle();
  std::vector<Call> calls = takeCalls();
  const struct {
    const char* kind;
    int32_t flags;
  } expected[] = {{"thread", 1}, {"service", 2}, {"thread", 3}, {"service", 3}};
  ASSERT_EQ(calls.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].kind, expected[i].kind) << i;
    EXPECT_EQ(calls[i].code, GET_URLS);
    EXPECT_EQ(calls[i].flags, expected[i].flags) << i;
  }
  // The two threads answer for themselves.
  EXPECT_TRUE(waitForReplies(3));
  int echoes = 0;
  // Only the two threads (flags 1 and 3) reply with ECHO_VALUE; the third reply waited for is the
  // marker.
  for (const Reply& r : window.replies) echoes += r.value == ECHO_VALUE;
  EXPECT_EQ(echoes, 2);
}

TEST_F(DispatcherTest, ListAreasSendsTheNamesThenTheChoiceTwoHundredMsLater) {
  state.storeServer(lineIn(L"Asia"));
  state.storeServer(lineIn(L"Europe"));
  // Two stored areas plus bit 0 set make the names reply expected.
  post(LIST_AREAS, 0xFFFF);
  start();
  std::vector<Reply> replies = settle();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].code, LIST_AREAS);
  EXPECT_EQ(replies[0].status, 1);
  // Each name ends in a zero and one more zero ends the list: 4+1+6+1+1 = 13 characters.
  EXPECT_EQ(replies[0].text, std::wstring(L"Asia\0Europe\0\0", 13));
  EXPECT_EQ(replies[0].flags, 0) << "no flags are echoed";
  EXPECT_EQ(replies[1].status, 1);
  EXPECT_FALSE(replies[1].hasText);
  EXPECT_EQ(replies[1].flags, 0);
  EXPECT_EQ(replies[1].value, 0);
  // The gap is checked against 150 rather than 200 to allow for timer granularity.
  EXPECT_GE(replies[1].atMs - replies[0].atMs, 150.0);

  // Without bit 0, or with no areas, only the choice comes.
  for (int32_t flags : {2, 1}) {
    // The second pass keeps bit 0 but empties the server list, so only the choice is sent.
    if (flags == 1) state.clearServers();
    // Without this, settle() would also return replies from the earlier pass.
    window.replies.clear();
    post(LIST_AREAS, flags);
    replies = settle();
    ASSERT_EQ(replies.size(), 1u) << flags;
    EXPECT_FALSE(replies[0].hasText);
  }
}

TEST_F(DispatcherTest, LoadLoginFieldRepliesWithTheTypeAndNothingStored) {
  // Each posted type comes back as the reply's flags, with no text and value 0.
  for (int32_t type : {0, 1, 2, 3, 5}) post(LOAD_LOGIN_FIELD, type);
  start();
  std::vector<Reply> replies = settle();
  ASSERT_EQ(replies.size(), 5u);
  const int32_t types[] = {0, 1, 2, 3, 5};
  for (size_t i = 0; i < replies.size(); ++i) {
    EXPECT_EQ(replies[i].code, LOAD_LOGIN_FIELD);
    EXPECT_EQ(replies[i].status, STATUS_OK);
    EXPECT_EQ(replies[i].flags, types[i]);
    EXPECT_FALSE(replies[i].hasText);
    EXPECT_EQ(replies[i].value, 0);
  }
}

TEST_F(DispatcherTest, IgnoredCodesGetNoReplyAndTheirTextsAreFreed) {
  ASSERT_EQ(liveMarkedTexts(), 0u);
  // The ignored codes include negative values, one past COMMAND_CODE_MAX, and INT_MIN.
  const int32_t ignored[] = {NO_COMMAND, IGNORED_21, -2, COMMAND_CODE_MAX + 1, 1000, INT_MIN};
  for (int32_t code : ignored) {
    Command c = command(code, 1);
    c.text = markedText(L'i');
    // Both text fields are marked, so the heap count can show they are freed even though no reply
    // is sent.
    c.text2 = markedText(L'j');
    queue.post(c);
  }
  start();
  EXPECT_TRUE(settle().empty());
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(liveMarkedTexts(), 0u);
}

TEST_F(DispatcherTest, MissingWorkersAnswerNotAvailableOnTheReplyMessage) {
  struct Case {
    int32_t code, flags;
    UINT message;
  };
  // With every worker left null by the fixture, each code answers on the same message it was
  // posted with, including RAS_EVENT_MESSAGE for DISCONNECT.
  const Case cases[] = {
      {UNPACK_PAYLOAD, 2, MSG_COMMAND_RESULT}, {GET_URLS, 1, MSG_COMMAND_RESULT},
      {PING_AREA, 0x2C, MSG_COMMAND_RESULT},   {DISCONNECT, 0, RAS_EVENT_MESSAGE},
      {SET_ROUTING, 0x10001, MSG_COMMAND_RESULT},
      {LIST_SERVERS, 8, MSG_COMMAND_RESULT},
  };
  for (const Case& c : cases) post(c.code, c.flags, L"text", c.message);
  start();
  std::vector<Reply> replies = settle();
  ASSERT_EQ(replies.size(), sizeof(cases) / sizeof(cases[0]));
  for (size_t i = 0; i < replies.size(); ++i) {
    SCOPED_TRACE(cases[i].code);
    EXPECT_EQ(replies[i].message, cases[i].message);
    EXPECT_EQ(replies[i].code, cases[i].code);
    EXPECT_EQ(replies[i].status, STATUS_NOT_AVAILABLE);
    EXPECT_EQ(replies[i].flags, cases[i].flags);
  }
}

// A connection command without its worker answers as a connection thread that cannot
// start: the connection event of its end alone, never a result block.
TEST_F(DispatcherTest, ConnectionCommandsWithoutWorkerAnswerWithTheEndEvent) {
  workers.rasDial = nullptr;
  // These are already null from the zeroed workers; setting them again states what the case relies
  // on.
  workers.engine = nullptr;
  // Events on this message are kept apart from result replies, which is why settle() must stay
  // empty.
  window.recordEventsOf(RAS_EVENT_MESSAGE);
  const int32_t codes[] = {DIAL, DIAL_UNNAMED, START_ENGINE};
  for (int32_t code : codes) post(code, 0x10000, L"line-7", RAS_EVENT_MESSAGE);
  start();
  EXPECT_TRUE(settle().empty()) << "a result block where an event is expected";
  // Exactly one disconnected event is expected per posted code.
  const std::vector<WPARAM> ended(3, EVENT_DISCONNECTED);
  EXPECT_EQ(window.eventCodes(), ended);
  for (const WindowEvent& event : window.events) EXPECT_EQ(event.error, 0);
  EXPECT_EQ(liveMarkedTexts(), 0u);
}

TEST_F(DispatcherTest, WorkerThatCannotStartAnswersFailureAndFreesTheTexts) {
  workers.loadUrls = workers.pingAll = workers.rasDial = echoWorker;
  workers.ensureConnectionManager = recordEnsureConnection;
  setup.startThread = failToStartThread;
  // Thread starts and service calls both fail, so every command takes its failure path.
  g_serviceFails = true;
  window.recordEventsOf(RAS_EVENT_MESSAGE);
  ASSERT_EQ(liveMarkedTexts(), 0u);
  const struct {
    int32_t code, flags;
  } posts[] = {{GET_URLS, 1}, {PING_AREA, 0x2C}, {DIAL, 0x10000}, {LOGIN, 0}, {GET_URLS, 3}};
  for (const auto& p : posts) {
    Command c = command(p.code, p.flags, nullptr, p.code == DIAL ? RAS_EVENT_MESSAGE : MSG_COMMAND_RESULT);
    c.text = markedText(L'f');
    queue.post(c);
  }
  start();
  std::vector<Reply> replies = settle();
  const struct {
    int32_t code, flags;
  } expected[] = {{GET_URLS, 1}, {PING_AREA, 0x2C}, {LOGIN, 0}, {GET_URLS, 3}, {GET_URLS, 3}};
  ASSERT_EQ(replies.size(), sizeof(expected) / sizeof(expected[0]));
  for (size_t i = 0; i < replies.size(); ++i) {
    EXPECT_EQ(replies[i].code, expected[i].code) << i;
    EXPECT_EQ(replies[i].status, STATUS_FAILED) << i;
    EXPECT_EQ(replies[i].flags, expected[i].flags) << i;
  }
  // The dial that could not start answers with its end event, not a result.
  EXPECT_EQ(window.eventCodes(), std::vector<WPARAM>{EVENT_DISCONNECTED});
  EXPECT_EQ(liveMarkedTexts(), 0u);
}

TEST_F(DispatcherTest, OwnThreadWorkersGetTheirCommandAndConnectionCommandsTheManager) {
  workers.pingAll = workers.rasDial = workers.ipHelper = echoWorker;
  workers.ensureConnectionManager = recordEnsureConnection;
  workers.disconnect = recordDisconnect;
  // Thread starts are recorded and then really happen, so the echo workers run.
  setup.startThread = recordAndStartThread;
  post(PING_AREA, 0x2C, L"Asia");
  post(DIAL, 0x10000, L"line-7", RAS_EVENT_MESSAGE);
  post(SET_ROUTING, 0x10002);
  post(DISCONNECT, 0, nullptr, RAS_EVENT_MESSAGE);
  start();
  settle();
  EXPECT_TRUE(waitForReplies(4));  // three echoes and the marker

  std::vector<Call> calls = takeCalls();
  std::vector<std::string> kinds;
  for (const Call& c : calls) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"thread", "ensure", "thread", "ensure", "thread",
                                             "disconnect"}));
  struct Expected {
    int32_t code, flags;
    const wchar_t* text;
    UINT message;
  };
  const Expected expected[] = {{PING_AREA, 0x2C, L"Asia", MSG_COMMAND_RESULT},
                               {DIAL, 0x10000, L"line-7", RAS_EVENT_MESSAGE},
                               {SET_ROUTING, 0x10002, nullptr, MSG_COMMAND_RESULT}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.code);
    int found = 0;
    // Replies are found by code rather than position because the threads race; each code must
    // answer exactly once.
    for (const Reply& r : window.replies) {
      if (r.code != e.code) continue;
      ++found;
      EXPECT_EQ(r.value, ECHO_VALUE);
      EXPECT_EQ(r.flags, e.flags);
      EXPECT_EQ(r.message, e.message);
      // A command posted without text gets a reply without text.
      EXPECT_EQ(r.hasText, e.text != nullptr);
      if (e.text) {
        EXPECT_EQ(r.text, e.text);
      }
    }
    EXPECT_EQ(found, 1);
  }
}

TEST_F(DispatcherTest, StopEndsTheThreadAndLaterCommandsAreNeverHandled) {
  workers.shutdownConnection = recordShutdown;
  // STOP comes first, so the two commands after it are never taken off the queue.
  post(STOP);
  post(INIT_ERRORS);
  post(LOGIN);
  start();
  // The thread must end by itself, with exit code 0.
  ASSERT_TRUE(pumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }));
  DWORD exitCode = 1;
  GetExitCodeThread(thread, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(queue.dispatcherThread, nullptr);
  // The condition never holds, so this pumps until its limit of 100, giving any late reply time to
  // arrive.
  pumpUntil([] { return false; }, 100);
  EXPECT_TRUE(window.replies.empty());
  std::vector<Call> calls = takeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, "shutdown");
  // INIT_ERRORS and LOGIN are still queued.
  EXPECT_EQ(queue.size(), 2u);
  CloseHandle(thread);
  // With the handle cleared, TearDown skips posting another STOP.
  thread = nullptr;
}

TEST_F(DispatcherTest, RunUpdaterClosesTheClientOnlyWhenTheUpdaterStarted) {
  const std::wstring work = folder / L"updater";
  state.setWorkDir(work);
  RemoveDirectoryW(work.c_str());
  const std::wstring program = base::modulePath(nullptr);
  const wchar_t md5[] = L"0123456789abcdef0123456789ABCDEF";
  start();
  struct Case {
    INT_PTR shellResult;
    int closes;
  };
  // Only a shell result above 32 counts as started: 2, 0 and 32 leave the client open, while 33
  // asks it to close once.
  for (Case c : {Case{2, 0}, Case{0, 0}, Case{32, 0}, Case{33, 1}}) {
    SCOPED_TRACE(c.shellResult);
    g_shellResult = reinterpret_cast<HINSTANCE>(c.shellResult);
    window.closeRequests = 0;
    window.replies.clear();
    Command run = command(RUN_UPDATER, 0, L"http://127.0.0.1/pkg.zip");
    // The checksum goes in text2 as a heap copy, like the other posted texts that the dispatcher
    // frees.
    run.text2 = _wcsdup(md5);
    queue.post(run);
    EXPECT_TRUE(settle().empty()) << "no reply";
    EXPECT_EQ(window.closeRequests, c.closes);
    std::vector<Call> calls = takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, SW_SHOW);
    EXPECT_EQ(calls[0].flags, 0) << "no working folder";
    // The updater gets the URL, this program's path, the checksum and the client executable name,
    // comma-separated.
    EXPECT_EQ(calls[0].text, L"open|" + work + L"\\update.exe|http://127.0.0.1/pkg.zip," +
                                 program + L"," + md5 + L",DrelkVpn.exe");
  }
}

TEST_F(DispatcherTest, RunUpdaterStartsNothingForFieldsTheUpdaterWouldRefuse) {
  state.setWorkDir(folder / L"updater");
  // Any launch that did happen would report started and would also show as a close request.
  g_shellResult = reinterpret_cast<HINSTANCE>(33);
  start();
  struct Case {
    const wchar_t* url;
    const wchar_t* md5;
  };
  const wchar_t good[] = L"0123456789abcdef0123456789abcdef";
  // A comma in a service field would shift the updater's fields and let the service
  // name the file to replace.
  for (Case c : {Case{L"http://127.0.0.1/a.zip,C:\\Windows\\x.exe", good},
                 Case{L"http://127.0.0.1/a.zip", L"0123,C:\\x.exe"},
                 Case{L"file:///C:/pkg.zip", good}, Case{L"http://127.0.0.1/a.zip", L"abc"},
                 Case{nullptr, good}, Case{L"http://127.0.0.1/a.zip", nullptr}}) {
    // Rejected cases are a comma in either field, a URL that is not http, a checksum of the wrong
    // length, and a missing field.
    SCOPED_TRACE(testing::Message() << (c.url ? c.url : L"(null)") << " " << (c.md5 ? c.md5 : L"(null)"));
    window.closeRequests = 0;
    Command run = command(RUN_UPDATER, 0, c.url);
    // A null checksum is posted as a null text2.
    run.text2 = c.md5 ? _wcsdup(c.md5) : nullptr;
    queue.post(run);
    EXPECT_TRUE(settle().empty()) << "no reply";
    EXPECT_TRUE(takeCalls().empty()) << "the updater was started";
    EXPECT_EQ(window.closeRequests, 0) << "the client closed without an updater";
  }
}

TEST_F(DispatcherTest, LanguageAndErrorTextRepliesFollowTheirOutcome) {
  // No language file exists for this name, so the load fails.
  post(LOAD_LANGUAGE, 0, L"xx-yy");
  start();
  std::vector<Reply> replies = settle();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].code, LOAD_LANGUAGE);
  EXPECT_EQ(replies[0].status, STATUS_FAILED) << "no language file: the old texts stay";
  ASSERT_FALSE(window.replies.empty());
  const Reply& marker = window.replies.back();
  EXPECT_EQ(marker.code, INIT_ERRORS);
  EXPECT_EQ(marker.status, 0);
  // The error text stays at its built-in value after the failed load.
  EXPECT_EQ(state.getErrorText(70002), L"用户登陆账号密码不正确");
}

}  // namespace
