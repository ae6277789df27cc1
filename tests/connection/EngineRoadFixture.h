#pragma once
// The high-speed road under the window: the real dispatcher and connection manager, the
// engine stand-in and the watchdog in a work folder of the test's own, Debian's ss-server
// as the line's server (the line_servers fixture), a loopback web page, and a proxy
// option store that records what the client wrote. Events go to a hidden window of the
// test thread, pumped while the test waits, as the main window's thread would.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/HandleOwner.h"
#include "connection/ConnectManager.h"
#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "core/Dispatcher.h"
#include "core/portable/AccelMode.h"
#include "tests/core/DispatcherHarness.h"
#include "tests/support/ReplyWindow.h"
#include "tests/support/TestFiles.h"
#include "tests/connection/LineServers.h"
#include "tests/connection/RecordingProxyStore.h"
#include "testtools/httpserver/HttpServer.h"

class EngineRoadFixture : public ::testing::Test {
 protected:
  // An event that has not come by then will not come: engine and watchdog starts under
  // the emulator take seconds each.
  static constexpr DWORD EVENT_DEADLINE_MS = 90000;
  static constexpr int32_t MODE_ALL = core::packAccelMode(core::ACCEL_ALL);
  static constexpr int32_t MODE_PART = core::packAccelMode(core::ACCEL_PART);
  static const wchar_t PAGE_TEXT[];

  static constexpr UINT EVENT_MESSAGE_ID = WM_APP + 0x40;

  void SetUp() override;
  void TearDown() override;

  // A line of the store: one address entry on the given server (with its method).
  void storeLine(const wchar_t* id, const LineServer& server, const std::wstring& method);
  void post(int32_t code, int32_t flags = 0, const wchar_t* lineId = nullptr);
  // Pumps until the event has come `count` times in all; false at the deadline.
  bool waitForEvent(WPARAM event, size_t count = 1);
  size_t countOf(WPARAM event) const;
  std::string pageUrl() const;
  int runningEngines() const;
  std::wstring pacUrl(const wchar_t* script) const;

  support::TempFolder base;
  std::wstring workDir;
  uint16_t socksPort = 0;
  uint16_t httpPort = 0;
  core::AppState state;
  RecordingProxyStore store;
  core::CommandQueue queue{base / L"rtconfig"};
  connection::ConnectionContext connectionContext;
  core::CommandWorkers workers;
  core::WorkerContext workerContext;
  core::DispatcherSetup setup;
  base::UniqueHandle dispatcher;
  support::ReplyWindow window;
  std::vector<WPARAM> events;
  httpserver::HttpServer web;
};
