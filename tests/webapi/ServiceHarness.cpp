/*
 * Backs the fixture that runs the service client's real worker threads against a local HTTP
 * server. SetUp starts the server, points the lookup and chat addresses in the settings at it, and
 * wires a ServiceContext to the fixture's store, queue, settings and list marks. It also wires in
 * two shell hooks that record each call under one lock and answer from a scripted queue. run
 * starts the thread for a command's code, hands it a WorkerBlock and handles sent messages until
 * the thread ends. Bodies are enciphered both ways, so cipherOf builds replies and sentTo
 * deciphers and parses what the client posted.
 */
#include "tests/webapi/ServiceHarness.h"

#include <json/writer.h>

#include <deque>

#include "core/Encrypt.h"
#include "base/Files.h"
#include "Net/ServerListWorker.h"
#include "base/Lock.h"
#include "base/ThreadHandle.h"
#include "base/MessageWait.h"
#include "core/portable/JsonText.h"
#include "tests/support/AsciiText.h"

using namespace core;
using namespace net;
using namespace support;

namespace {

// A thread that runs longer than this has hung: the test fails instead of waiting.
constexpr DWORD THREAD_END_WAIT_MS = 30000;
// ShellExecuteW reports success with a value above 32, so a call with no scripted answer counts as
// started.
constexpr INT_PTR SHELL_STARTED = 42;

// One lock guards both the scripted results and the recorded calls, since the hooks run on service
// threads while the test thread scripts and reads them.
base::CriticalSection g_shellLock;
std::deque<INT_PTR> g_shellResults;
std::vector<ShellCall> g_shellCalls;

// Hands out scripted answers front first; once the script is used up, every call reads as started.
// The caller already holds g_shellLock.
INT_PTR nextShellResult() {
  if (g_shellResults.empty()) return SHELL_STARTED;
  const INT_PTR result = g_shellResults.front();
  g_shellResults.pop_front();
  return result;
}

// Null texts are recorded as empty strings, so a recorded call cannot tell a null verb from an
// empty one.
std::wstring orEmpty(const wchar_t* text) { return text ? text : L""; }

// Stands in for ShellExecuteW: it records the verb, file and parameters as a plain call and
// returns the next scripted answer as the instance value.
HINSTANCE WINAPI shellOpen(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR, INT) {
  base::ScopedLock hold(g_shellLock);
  g_shellCalls.push_back({false, orEmpty(verb), orEmpty(file), orEmpty(parameters)});
  return reinterpret_cast<HINSTANCE>(nextShellResult());
}

// Stands in for ShellExecuteExW; info must not be null, since its fields are read unchecked.
BOOL WINAPI shellOpenEx(SHELLEXECUTEINFOW* info) {
  base::ScopedLock hold(g_shellLock);
  g_shellCalls.push_back(
      {true, orEmpty(info->lpVerb), orEmpty(info->lpFile), orEmpty(info->lpParameters)});
  // The extended call returns only a BOOL, so the scripted value is cut at 32: a scripted 2 gives
  // FALSE, and the default 42 gives TRUE.
  return nextShellResult() > 32;
}

// Only these three codes count as line-list requests that runChain follows.
bool isListCode(int32_t code) {
  return code == VPNLIST || code == VPNLISTZIP || code == VPNLISTPHPZIP;
}

}  // namespace

// Replaces any leftover script rather than appending to it, so each case starts from its own
// answers.
void scriptShellResults(const std::vector<INT_PTR>& results) {
  base::ScopedLock hold(g_shellLock);
  g_shellResults.assign(results.begin(), results.end());
}

// Swapping with an empty vector clears the record, so each call returns only the calls made since
// the last one.
std::vector<ShellCall> takeShellCalls() {
  base::ScopedLock hold(g_shellLock);
  std::vector<ShellCall> calls;
  calls.swap(g_shellCalls);
  return calls;
}

// The buffer holds the plain text followed by zeros and is enciphered in place. length receives
// the size of the cipher text, which is what the returned string keeps.
std::string cipherOf(const std::string& plain) {
  std::vector<char> buffer(static_cast<size_t>(cipherTextLength(plain.size())) + 1, '\0');
  std::copy(plain.begin(), plain.end(), buffer.begin());
  uint32_t length = 0;
  EXPECT_TRUE(encryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                          static_cast<uint32_t>(plain.size()), length));
  return std::string(buffer.data(), length);
}

// Deciphers in a zero-terminated copy. A body that does not decipher gives an empty string, which
// decipherBody then parses to a null value.
std::string decipheredText(const std::string& body) {
  std::vector<char> buffer(body.begin(), body.end());
  buffer.push_back('\0');
  uint32_t length = 0;
  if (!decryptText(buffer.data(), static_cast<uint32_t>(buffer.size()),
                   static_cast<int32_t>(body.size()), length)) {
    return std::string();
  }
  return std::string(buffer.data(), length);
}

Json::Value decipherBody(const std::string& body) {
  Json::Value root;
  parseJsonText(decipheredText(body), root);
  return root;
}

// Empty indentation makes the writer put the whole value on one line.
std::string jsonText(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

void ServiceClientFixture::SetUp() {
  // SetUp stops the test here if the server did not start or the reply window has no handle.
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(window.handle());
  // The store is made before the settings are read, so context.state already points at a fresh
  // store.
  freshState();
  settings = Settings::get();
  // Only these addresses move to the local server; the %s placeholders stay in place for the
  // account.
  settings.ipLookupUrl = wideUrl("/ic.asp");
  settings.chatSignUrl = wideUrl("/cgi/get_sign.php") + L"?na=%s&kfuin=%s";
  settings.chatClientUrl = wideUrl("/message/") + L"?uin=%s&Site=qq&Menu=yes";
  settings.chatPageUrl = wideUrl("/page/portalpage/wpa.php") + L"?uin=%s&aty=0&a=0&curl=&ty=1";
  context.queue = &queue;
  context.settings = &settings;
  // Shell calls from service threads go to the recorders, never to the real shell.
  context.shellOpen = shellOpen;
  context.shellOpenEx = shellOpenEx;
  context.listMarks = &listMarks;
}

// Deletes the old store and repoints context.state at the new one. Every new store gets the same
// work folder and machine identity.
void ServiceClientFixture::freshState() {
  store.reset(new AppState());
  store->setWorkDir(work.path());
  store->setMachineIdentity(L"MACHINE-CODE-1", L"00-11-22-33-44-55", 7, "Windows 7");
  context.state = store.get();
}

void ServiceClientFixture::TearDown() {
  // The server stops first, so no request is in flight. Then takeQueued frees the texts of any
  // commands still queued.
  server.stop();
  takeQueued();
  // Extracted files may be read-only, which the temp folder's own clean-up cannot delete.
  base::removeFolderTree(work.path());
}

Command ServiceClientFixture::command(int32_t code, int32_t flags, const wchar_t* text,
                                const wchar_t* text2) const {
  return makeCommand(window.handle(), code, flags, text, text2);
}

void ServiceClientFixture::run(const Command& command) {
  // The block is released only after the thread has started; if startThread fails, the unique_ptr
  // still deletes it.
  WorkerBlockPtr block(new WorkerBlock{command, &context});
  const base::UniqueHandle thread = base::startThread(serviceThreadFor(command.code), block.get());
  ASSERT_TRUE(thread);
  block.release();  // the thread owns it now
  // The wait handles messages sent to the test thread's window, so a worker that sends a reply is
  // not left blocked. A thread still running after THREAD_END_WAIT_MS fails the test.
  ASSERT_EQ(base::waitHandlingSentMessages(thread.get(), THREAD_END_WAIT_MS), WAIT_OBJECT_0);
}

// Drains list requests from the front of the queue. The first command that is not a list request
// is posted back and ends the chain.
void ServiceClientFixture::runChain(const Command& first) {
  run(first);
  for (;;) {
    if (queue.size() == 0) return;
    Command next = queue.take(0);
    if (!isListCode(next.code)) {
      queue.post(next);
      return;
    }
    // List requests run with flags 1, whatever flags they were queued with.
    next.flags = 1;
    run(next);
  }
}

// Gives the slot a single URL on the local server. The default timeout of -1 is passed through as
// given.
void ServiceClientFixture::routeSlot(int slot, const std::string& path, int32_t timeoutMs) {
  UrlEntry entry;
  entry.urls = {wideUrl(path)};
  entry.timeoutMs = timeoutMs;
  store->setUrlEntry(slot, entry);
}

void ServiceClientFixture::answer(const std::string& path, const std::string& json) {
  server.setRoute(path, httpserver::Outcome::reply(200, cipherOf(json)));
}

std::wstring ServiceClientFixture::wideUrl(const std::string& path) const {
  return wide(server.url(path));
}

// Matches on the path alone, so requests to one path with different query strings are all
// gathered, in the server's order.
std::vector<Json::Value> ServiceClientFixture::sentTo(const std::string& path) const {
  std::vector<Json::Value> bodies;
  for (const httpserver::ReceivedRequest& request : server.requests()) {
    if (request.path == path) bodies.push_back(decipherBody(request.body));
  }
  return bodies;
}

// Each text is copied out before freeCommandTexts releases it. The copied command's pointers are
// then nulled so nothing reads freed memory. The hasText flags keep null texts apart from empty
// ones.
std::vector<Queued> ServiceClientFixture::takeQueued() {
  std::vector<Queued> taken;
  while (queue.size() != 0) {
    Command c = queue.take(0);
    taken.push_back(
        Queued{c, c.text != nullptr, orEmpty(c.text), c.text2 != nullptr, orEmpty(c.text2)});
    freeCommandTexts(c);
    taken.back().command.text = taken.back().command.text2 = nullptr;
  }
  return taken;
}
