#pragma once
// The client's service road end to end: the real dispatcher on a queue and store of the
// test's own, the real service and core worker threads, and the local service with its
// demo data on a free loopback port. Replies go to a hidden message-only window of the
// test thread, which is pumped while the test waits, as the main window's thread would.
#include <gtest/gtest.h>
#include <json/writer.h>  // failure messages print JSON values
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Net/ListMarks.h"
#include "Net/ServiceContext.h"
#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "core/Dispatcher.h"
#include "base/HandleOwner.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ReplyWindow.h"
#include "tests/support/TestFiles.h"

class RoadFixture : public support::LocalServiceFixture {
 protected:
  // A reply that has not come by then will not come.
  static constexpr DWORD REPLY_DEADLINE_MS = 30000;
  // The packed settings file the test starts from: older than the service's, with a
  // time-out of its own so the two files can be told apart.
  static constexpr int32_t START_INI_VERSION = 0;
  static constexpr int32_t START_INI_TIMEOUT_MS = 4000;

  void SetUp() override;
  void TearDown() override;

  // A run of the client: a fresh store and queue over the work folder and a dispatcher
  // serving them. endRun posts STOP and waits for the dispatcher to end;
  // awaitDispatcherEnd only waits (for a STOP the test posted itself).
  void beginRun();
  void endRun();
  void awaitDispatcherEnd();
  bool dispatcherRunning() const { return static_cast<bool>(dispatcher); }

  // Posts a command as the window posts it (reply to the window, MSG_COMMAND_RESULT).
  void post(int32_t code, int32_t flags = 0, const wchar_t* text = nullptr);
  // Pumps the test thread until `count` replies with wParam `code` arrived, or the
  // deadline; false when they did not all come.
  bool awaitReplies(int32_t code, size_t count = 1);
  // Posts the command and waits for its one reply, which it returns (none: no reply came).
  std::optional<support::Reply> exchange(int32_t code, int32_t flags = 0,
                                         const wchar_t* text = nullptr);
  std::vector<support::Reply> repliesTo(int32_t code) const { return window.repliesTo(code); }

  // "Drelk.ini" enciphered as shipped, naming this service's GET_URLS path.
  void writePackedIni(int32_t version, int32_t timeoutMs);
  std::wstring workPath(const std::wstring& relative) const { return work / relative; }

  // The road up to a signed-in account: packed settings, the service's URL table, the
  // error texts and LOGIN of the demo account; each step checked.
  void signIn();

  core::AppState& state() { return *store; }

  // After a failure: the requests the service took, the replies the window got and the
  // client's log.
  void printDiagnostics() const;

  support::TempFolder work;
  support::ReplyWindow window;
  std::unique_ptr<core::AppState> store;
  std::unique_ptr<core::CommandQueue> queue;
  core::WorkerContext workerContext;
  core::WorkerMarks workerMarks;
  net::ListMarks listMarks;
  net::ServiceContext context;
  core::DispatcherSetup setup;
  base::UniqueHandle dispatcher;
};

// The service's demo account.
extern const wchar_t DEMO_USER[];
extern const wchar_t DEMO_PASSWORD[];
// The machine code the road's store carries (sent as "mac").
extern const wchar_t ROAD_MACHINE_CODE[];
