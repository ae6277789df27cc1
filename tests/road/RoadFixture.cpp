#include "tests/road/RoadFixture.h"

#include <json/writer.h>

#include <cstdio>

#include "core/Encrypt.h"
#include "base/Files.h"
#include "Net/NetProcessor.h"
#include "Net/ServerListWorker.h"
#include "core/Logging.h"
#include "base/MessageWait.h"
#include "core/Settings.h"
#include "testtools/localservice/ServicePaths.h"
#include "tests/support/ReplyWindowSupport.h"

using namespace core;
using namespace net;

const wchar_t DEMO_USER[] = L"demo";
const wchar_t DEMO_PASSWORD[] = L"demo123";
const wchar_t ROAD_MACHINE_CODE[] = L"ROAD-MACHINE-7";

namespace {

const wchar_t WINDOW_CLASS[] = L"DrelkRoadTestReplies";
RoadWindow* g_window = nullptr;

bool isLineReply(int32_t code, const CommandResult& result) {
  return code == LIST_SERVERS && result.data != nullptr &&
         (result.status == LIST_ROW || result.status == LIST_PING);
}

}  // namespace

RoadWindow::RoadWindow() {
  g_window = this;
  hwnd_ = createMessageWindow(WINDOW_CLASS, procedure);
}

RoadWindow::~RoadWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
  g_window = nullptr;
}

LRESULT CALLBACK RoadWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != MSG_COMMAND_RESULT || !g_window)
    return DefWindowProcW(hwnd, message, wParam, lParam);
  const CommandResult& result = *reinterpret_cast<const CommandResult*>(lParam);
  const int32_t code = static_cast<int32_t>(wParam);
  RoadReply reply = {code, result.status, result.text != nullptr, L"", result.flags,
                     result.value, false, ServerRecord()};
  if (result.text) reply.text = code == LIST_AREAS ? areaNameBlock(result.text) : result.text;
  if (isLineReply(code, result)) {
    reply.hasLine = true;
    reply.line = *static_cast<const ServerRecord*>(result.data);
  }
  g_window->replies.push_back(reply);
  return 0;
}

void RoadFixture::SetUp() {
  // The client's own log of its HTTP steps explains a reply that never came.
  g_logEnabled = logkit::LogManager::instance().start(work / L"log") ? 1 : 0;
  ASSERT_TRUE(service.start());
  ASSERT_TRUE(window.handle());
  writePackedIni(START_INI_VERSION, START_INI_TIMEOUT_MS);
  beginRun();
}

void RoadFixture::TearDown() {
  if (dispatcherRunning()) endRun();
  g_logEnabled = 0;
  logkit::LogManager::instance().stop();  // closed, so it can be read whole
  if (HasFailure()) printDiagnostics();
  service.stop();
  // Downloaded settings files are read-only, which the temp folder's own clean-up skips.
  base::removeFolderTree(work.path());
}

void RoadFixture::printDiagnostics() const {
  std::string heard = "service heard:";
  for (const localservice::ServiceRequest& r : service.requests()) heard += " " + r.path;
  heard += "\nwindow heard (code:status):";
  for (const RoadReply& r : window.replies)
    heard += " " + std::to_string(r.code) + ":" + std::to_string(r.status);
  std::printf("%s\nclient log:\n%s\n", heard.c_str(),
              readBytes(logkit::LogManager::instance().filePath()).c_str());
}

void RoadFixture::beginRun() {
  store.reset(new AppState());
  store->setWorkDir(work.path());
  store->setMachineIdentity(ROAD_MACHINE_CODE, L"00-16-3E-52-4F-44", 7, "Windows 7");
  queue.reset(new CommandQueue(work / L"rtconfig"));
  workerContext = WorkerContext();
  workerContext.state = store.get();
  context = ServiceContext();
  context.state = store.get();
  context.queue = queue.get();
  context.listMarks = &listMarks;  // the list texts of a fresh client, one set a test

  setup = DispatcherSetup();
  setup.queue = queue.get();
  setup.context = &workerContext;
  setup.startServiceWorker = [this](char* owner, const Command& command) {
    return startCommandWorkerWith(&context, owner, command);
  };
  dispatcher.reset(CreateThread(nullptr, 0, DispatcherThread, &setup, 0, nullptr));
  ASSERT_TRUE(dispatcher);
  queue->dispatcherThread = dispatcher.get();
}

void RoadFixture::endRun() {
  post(STOP);
  awaitDispatcherEnd();
}

void RoadFixture::awaitDispatcherEnd() {
  // The dispatcher may be inside a reply to this thread's window, so sent messages are
  // handled while waiting.
  EXPECT_EQ(base::waitHandlingSentMessages(dispatcher.get(), REPLY_DEADLINE_MS), WAIT_OBJECT_0)
      << "STOP did not end the dispatcher";
  EXPECT_EQ(queue->dispatcherThread, nullptr) << "the ended dispatcher left its handle";
  dispatcher.reset();
}

void RoadFixture::post(int32_t code, int32_t flags, const wchar_t* text) {
  Command c = {};
  c.code = code;
  c.replyWindow = window.handle();
  c.replyMessage = MSG_COMMAND_RESULT;
  c.flags = flags;
  c.text = text ? _wcsdup(text) : nullptr;
  queue->post(c);
}

void RoadFixture::pumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

bool RoadFixture::awaitReplies(int32_t code, size_t count) {
  const DWORD start = GetTickCount();
  for (;;) {
    pumpPending();
    if (repliesTo(code).size() >= count) return true;
    if (GetTickCount() - start > REPLY_DEADLINE_MS) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::optional<RoadReply> RoadFixture::exchange(int32_t code, int32_t flags, const wchar_t* text) {
  const size_t before = repliesTo(code).size();
  post(code, flags, text);
  if (!awaitReplies(code, before + 1)) return std::nullopt;
  return repliesTo(code).back();
}

std::vector<RoadReply> RoadFixture::repliesTo(int32_t code) const {
  std::vector<RoadReply> found;
  for (const RoadReply& r : window.replies)
    if (r.code == code) found.push_back(r);
  return found;
}

void RoadFixture::writePackedIni(int32_t version, int32_t timeoutMs) {
  Json::Value ini(Json::objectValue);
  ini["version"] = version;
  ini["timeout"] = timeoutMs;
  ini["urls"].append(service.url(localservice::pathOfSlot(SLOT_GET_URLS)));
  const std::string text = Json::StyledWriter().write(ini);
  std::string bytes(text.size() + 8, '\0');
  const int32_t length = desCrypt(reinterpret_cast<const uint8_t*>(text.data()),
                                  reinterpret_cast<uint8_t*>(&bytes[0]),
                                  static_cast<int32_t>(text.size()),
                                  Settings::get().packedIniKey.c_str(), false);
  ASSERT_GT(length, 0);
  bytes.resize(static_cast<size_t>(length));
  ASSERT_TRUE(writeBytes(work / L"Drelk.ini", bytes));
}

std::vector<Json::Value> RoadFixture::sentTo(const std::string& path) const {
  std::vector<Json::Value> bodies;
  for (const localservice::ServiceRequest& r : service.requests())
    if (r.path == path) bodies.push_back(r.body);
  return bodies;
}

std::wstring RoadFixture::serviceUrl(const std::string& path) const {
  const std::string url = service.url(path);
  return std::wstring(url.begin(), url.end());
}

void RoadFixture::signIn() {
  ASSERT_TRUE(exchange(LOAD_PACKED_INI));
  const std::optional<RoadReply> urls = exchange(GET_URLS, 2);
  ASSERT_TRUE(urls);
  ASSERT_EQ(urls->status, STATUS_OK);
  ASSERT_TRUE(exchange(INIT_ERRORS));
  const std::optional<RoadReply> errors = exchange(ERRCODE);
  ASSERT_TRUE(errors);
  ASSERT_EQ(errors->status, STATUS_OK);
  state().setUserName(DEMO_USER);
  state().setPassword(DEMO_PASSWORD);
  const std::optional<RoadReply> login = exchange(LOGIN);
  ASSERT_TRUE(login);
  ASSERT_EQ(login->status, STATUS_OK);
}
