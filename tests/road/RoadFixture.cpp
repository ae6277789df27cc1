/*
 * Runs the client's real dispatcher against the local service for the road tests. SetUp starts the
 * client log and the service, writes a starting packed settings file and calls beginRun, which
 * builds a fresh AppState and CommandQueue over the work folder and starts the dispatcher thread
 * on them. Tests reach that dispatcher only through post, which queues a command addressed to the
 * test's reply window, and through awaitReplies or exchange, which pump the window until the
 * replies arrive. endRun posts STOP and waits for the thread, and beginRun may then be called
 * again for a second run over the same files.
 */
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

using namespace core;
using namespace net;
using namespace support;

const wchar_t DEMO_USER[] = L"demo";
const wchar_t DEMO_PASSWORD[] = L"demo123";
const wchar_t ROAD_MACHINE_CODE[] = L"ROAD-MACHINE-7";

void RoadFixture::SetUp() {
  // The client's own log of its HTTP steps explains a reply that never came.
  g_logEnabled = logkit::LogManager::instance().start(work / L"log") ? 1 : 0;
  LocalServiceFixture::SetUp();
  ASSERT_TRUE(window.handle());
  // The file names service.url(...), so it can only be written once the service fixture has
  // started and its port is known.
  writePackedIni(START_INI_VERSION, START_INI_TIMEOUT_MS);
  beginRun();
}

void RoadFixture::TearDown() {
  // A test that ended its dispatcher itself has already reset the handle, so STOP is posted only
  // to a live dispatcher.
  if (dispatcherRunning()) endRun();
  g_logEnabled = 0;
  logkit::LogManager::instance().stop();  // closed, so it can be read whole
  // Printed before the service fixture tears down, because the diagnostics read the requests the
  // service recorded.
  if (HasFailure()) printDiagnostics();
  LocalServiceFixture::TearDown();
  // Downloaded settings files are read-only, which the temp folder's own clean-up skips.
  base::removeFolderTree(work.path());
}

void RoadFixture::printDiagnostics() const {
  std::string heard = "service heard:";
  for (const localservice::ServiceRequest& r : service.requests()) heard += " " + r.path;
  heard += "\nwindow heard (code:status):";
  for (const Reply& r : window.replies)
    heard += " " + std::to_string(r.code) + ":" + std::to_string(r.status);
  std::printf("%s\nclient log:\n%s\n", heard.c_str(),
              readBytes(logkit::LogManager::instance().filePath()).c_str());
}

void RoadFixture::beginRun() {
  store.reset(new AppState());
  store->setWorkDir(work.path());
  store->setMachineIdentity(ROAD_MACHINE_CODE, L"00-16-3E-52-4F-44", 7, "Windows 7");
  queue.reset(new CommandQueue(work / L"rtconfig"));
  // The contexts are rebuilt on every run so that no pointer into a previous run's store or queue
  // remains in them.
  workerContext = WorkerContext();
  workerContext.state = store.get();
  workerContext.marks = &workerMarks;
  context = ServiceContext();
  context.state = store.get();
  context.queue = queue.get();
  context.listMarks = &listMarks;  // the list texts of a fresh client, one set a test

  setup = DispatcherSetup();
  setup.queue = queue.get();
  setup.context = &workerContext;
  // Each service worker the dispatcher starts gets this fixture's context, so it shares the same
  // store, queue and list marks.
  setup.startServiceWorker = [this](const Command& command) { return startCommandWorkerWith(&context, command); };
  dispatcher.reset(CreateThread(nullptr, 0, DispatcherThread, &setup, 0, nullptr));
  ASSERT_TRUE(dispatcher);
  // awaitDispatcherEnd later expects the ended dispatcher to have set this back to nullptr.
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
  queue->post(makeCommand(window.handle(), code, flags, text));
}

bool RoadFixture::awaitReplies(int32_t code, size_t count) {
  // All replies with the code count, earlier ones included, so count must include replies already
  // received; a LIST_SERVERS listing, for example, waits for 3.
  return pumpUntil([&] { return repliesTo(code).size() >= count; }, REPLY_DEADLINE_MS);
}

std::optional<Reply> RoadFixture::exchange(int32_t code, int32_t flags, const wchar_t* text) {
  // Counting before posting lets a repeated command wait for its own reply: a second LOGIN waits
  // for 2 replies and returns the last one.
  const size_t before = repliesTo(code).size();
  post(code, flags, text);
  if (!awaitReplies(code, before + 1)) return std::nullopt;
  return repliesTo(code).back();
}

void RoadFixture::writePackedIni(int32_t version, int32_t timeoutMs) {
  Json::Value ini(Json::objectValue);
  ini["version"] = version;
  ini["timeout"] = timeoutMs;
  ini["urls"].append(service.url(localservice::pathOfSlot(SLOT_GET_URLS)));
  const std::string text = Json::StyledWriter().write(ini);
  // The output buffer leaves 8 bytes beyond the JSON text for the enciphered form to grow; the
  // returned length then trims it to size.
  std::string bytes(text.size() + 8, '\0');
  const int32_t length = desCrypt(reinterpret_cast<const uint8_t*>(text.data()),
                                  reinterpret_cast<uint8_t*>(&bytes[0]),
                                  static_cast<int32_t>(text.size()),
                                  Settings::get().packedIniKey.c_str(), false);
  ASSERT_GT(length, 0);
  bytes.resize(static_cast<size_t>(length));
  ASSERT_TRUE(writeBytes(work / L"Drelk.ini", bytes));
}

void RoadFixture::signIn() {
  // The order matters: slot 0 comes from the packed file, GET_URLS with flags 2 fetches the
  // service's table, and the error texts are loaded before LOGIN.
  ASSERT_TRUE(exchange(LOAD_PACKED_INI));
  const std::optional<Reply> urls = exchange(GET_URLS, 2);
  ASSERT_TRUE(urls);
  ASSERT_EQ(urls->status, STATUS_OK);
  ASSERT_TRUE(exchange(INIT_ERRORS));
  const std::optional<Reply> errors = exchange(ERRCODE);
  ASSERT_TRUE(errors);
  ASSERT_EQ(errors->status, STATUS_OK);
  state().setUserName(DEMO_USER);
  state().setPassword(DEMO_PASSWORD);
  const std::optional<Reply> login = exchange(LOGIN);
  ASSERT_TRUE(login);
  ASSERT_EQ(login->status, STATUS_OK);
}
