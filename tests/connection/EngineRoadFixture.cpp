/*
 * Prepares each engine test: it copies the engine and watchdog programs into a work folder of the
 * test's own, writes two PAC scripts that name the engine's HTTP port, and starts a loopback web
 * page. It then starts the real dispatcher thread over a command queue and the connection workers.
 * Tests post commands that reply to the hidden window, whose onEvent appends each event code to
 * events; waitForEvent pumps until a count is reached. TearDown posts STOP and pumps until the
 * dispatcher thread ends.
 */
#include "tests/connection/EngineRoadFixture.h"
#include "tests/support/LoopbackClient.h"

#include "base/portable/FixedText.h"
#include "base/portable/Utf8.h"
#include "connection/ConnectManager.h"
#include "connection/ConnectionWorkers.h"
#include "connection/StaleEngine.h"

using namespace core;
using namespace support;

const wchar_t EngineRoadFixture::PAGE_TEXT[] = L"page served on loopback, fetched through the line";

namespace {

std::string pacScript(uint16_t httpPort, bool part) {
  const std::string proxy = "PROXY 127.0.0.1:" + std::to_string(httpPort) + ";";
  return std::string("function FindProxyForURL(url, host) {\n") +
         (part ? "  if (isInNet(dnsResolve(host), \"10.0.0.0\", \"255.0.0.0\")) return \"DIRECT;\";\n" : "") +
         "  return \"" + proxy + "\";\n}\n";
}

}  // namespace

void EngineRoadFixture::SetUp() {
  // Tests use servers 0 and 1.
  ASSERT_GE(lineServers().size(), 2u) << "the line_servers fixture did not run";
  workDir = base / L"V30";
  CreateDirectoryW(workDir.c_str(), nullptr);
  ASSERT_TRUE(copyProgram(connection::ENGINE_PROGRAM_NAME, workDir));
  ASSERT_TRUE(copyProgram(connection::MONITOR_PROGRAM_NAME, workDir));
  socksPort = freeLoopbackPort();
  httpPort = freeLoopbackPort();
  CreateDirectoryW((workDir + L"\\pac").c_str(), nullptr);
  writeBytes(workDir + L"\\pac\\all.pac", pacScript(httpPort, false));
  writeBytes(workDir + L"\\pac\\part.pac", pacScript(httpPort, true));
  ASSERT_TRUE(web.start());
  web.setRoute("/page.html", httpserver::Outcome::reply(200, base::utf16ToUtf8(PAGE_TEXT)));

  state.setWorkDir(workDir);
  state.setConnectUserName(L"vpn_demo");
  state.setConnectPassword(base::utf8ToUtf16(lineServers()[0].key));
  // The dispatcher makes the connection manager over this context, as the program's does.
  connectionContext.state = &state;
  connectionContext.proxyStore = &store;
  connectionContext.engineSocksPort = socksPort;
  connectionContext.engineHttpPort = httpPort;
  workers = connection::clientCommandWorkers(connectionContext);

  window.recordEventsOf(EVENT_MESSAGE_ID);
  // The window belongs to the test thread, so events fills only while that thread pumps.
  window.onEvent = [this](const support::WindowEvent& e) { events.push_back(e.event); };
  setup.queue = &queue;
  workerContext.state = &state;
  setup.context = &workerContext;
  setup.workers = &workers;
  // Started only after setup is filled, since the new thread reads it.
  dispatcher.reset(CreateThread(nullptr, 0, core::DispatcherThread, &setup, 0, nullptr));
  queue.dispatcherThread = dispatcher.get();
}

void EngineRoadFixture::TearDown() {
  if (dispatcher) {
    // The dispatcher sends its last events to the window, so the wait pumps messages.
    post(STOP);
    pumpUntil([&] { return WaitForSingleObject(dispatcher.get(), 0) == WAIT_OBJECT_0; }, EVENT_DEADLINE_MS);
  }
  web.stop();
}

void EngineRoadFixture::storeLine(const wchar_t* id, const LineServer& server, const std::wstring& method) {
  ServerRecord line = {};
  base::copyToField(line.id, id);
  base::copyToField(line.area, L"loopback");
  base::copyToField(line.name, id);
  ServerEntry entry = {};
  base::copyToField(entry.host, base::utf8ToUtf16(server.address).c_str());
  base::copyToField(entry.method, method.c_str());
  entry.port = server.port;
  line.entries.push_back(entry);
  line.protocols = PROTO_SS;
  state.storeServer(line);
}

void EngineRoadFixture::post(int32_t code, int32_t flags, const wchar_t* lineId) {
  queue.post(support::makeCommand(window.handle(), code, flags, lineId, nullptr, EVENT_MESSAGE_ID));
}

size_t EngineRoadFixture::countOf(WPARAM event) const {
  size_t n = 0;
  // Each match adds 1 through the bool-to-count conversion.
  for (WPARAM e : events) n += e == event;
  return n;
}

bool EngineRoadFixture::waitForEvent(WPARAM event, size_t count) {
  return pumpUntil([&] { return countOf(event) >= count; }, EVENT_DEADLINE_MS);
}

int EngineRoadFixture::runningEngines() const {
  return runningPrograms(connection::ENGINE_PROGRAM_NAME, base.path());
}

std::string EngineRoadFixture::pageUrl() const { return web.url("/page.html"); }

std::wstring EngineRoadFixture::pacUrl(const wchar_t* script) const {
  // The PAC port is the one the connection manager over connectionContext serves on.
  return L"http://127.0.0.1:" + std::to_wstring(connection::CConnectManager::getInstance(connectionContext).pacPort()) +
         L"/" + script;
}
