#include "tests/connection/EngineRoadFixture.h"

#include <psapi.h>

#include <fstream>
#include <sstream>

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

std::vector<LineServer> lineServers() {
  std::vector<LineServer> servers;
  std::ifstream file(DRELK_LINE_SERVERS_DIR "/line-servers.txt");
  std::string row;
  while (std::getline(file, row)) {
    std::istringstream fields(row);
    LineServer s;
    if (!(fields >> s.method >> s.address >> s.port >> s.key)) continue;
    s.logPath = base::utf8ToUtf16(DRELK_LINE_SERVERS_DIR "/ss-" + s.method + ".log");
    servers.push_back(s);
  }
  return servers;
}

uint16_t freeLoopbackPort() {
  base::WinsockUse winsock;
  base::UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(s.get(), reinterpret_cast<sockaddr*>(&at), sizeof(at)) != 0) return 0;
  int length = sizeof(at);
  getsockname(s.get(), reinterpret_cast<sockaddr*>(&at), &length);
  return ntohs(at.sin_port);
}

namespace {

// Visits the running processes of that program whose image lies below the folder.
template <typename Visit>
void forEachProgram(const wchar_t* program, const std::wstring& folder, Visit visit) {
  DWORD ids[4096];
  DWORD bytes = 0;
  if (!EnumProcesses(ids, sizeof(ids), &bytes)) return;
  const std::wstring leaf = folder.substr(folder.find_last_of(L"\\/") + 1);
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    base::UniqueHandle p(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, ids[i]));
    wchar_t image[MAX_PATH] = {};
    if (!p || !GetProcessImageFileNameW(p.get(), image, MAX_PATH)) continue;
    const std::wstring path = image;
    if (WaitForSingleObject(p.get(), 0) == WAIT_TIMEOUT && path.find(leaf) != std::wstring::npos &&
        _wcsicmp(path.substr(path.find_last_of(L"\\/") + 1).c_str(), program) == 0)
      visit(std::move(p));
  }
}

}  // namespace

int runningPrograms(const wchar_t* program, const std::wstring& folder) {
  int count = 0;
  forEachProgram(program, folder, [&](base::UniqueHandle) { ++count; });
  return count;
}

base::UniqueHandle findProgram(const wchar_t* program, const std::wstring& folder) {
  base::UniqueHandle found;
  forEachProgram(program, folder, [&](base::UniqueHandle p) { found = std::move(p); });
  return found;
}

bool copyProgram(const wchar_t* name, const std::wstring& folder) {
  const std::wstring from = std::wstring(DRELK_PROGRAMS_FROM_TESTS) + L"\\" + name;
  return CopyFileW(from.c_str(), (folder + L"\\" + name).c_str(), FALSE) != FALSE;
}

void EngineRoadFixture::SetUp() {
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
  connection::ConnectionContext context;
  context.state = &state;
  context.proxyStore = &store;
  context.engineSocksPort = socksPort;
  context.engineHttpPort = httpPort;
  connection::CConnectManager::createInstance(context);

  window.recordEventsOf(EVENT_MESSAGE_ID);
  window.onEvent = [this](const support::WindowEvent& e) { events.push_back(e.event); };
  setup.queue = &queue;
  workerContext.state = &state;
  setup.context = &workerContext;
  setup.workers = &connection::clientCommandWorkers();
  dispatcher.reset(CreateThread(nullptr, 0, core::DispatcherThread, &setup, 0, nullptr));
  queue.dispatcherThread = dispatcher.get();
}

void EngineRoadFixture::TearDown() {
  if (dispatcher) {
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
  return L"http://127.0.0.1:" + std::to_wstring(connection::CConnectManager::getInstance().pacServer.port()) +
         L"/" + script;
}
