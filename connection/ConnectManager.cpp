/*
 * Keeps one connection manager per process behind a lock, counting the threads that hold it and
 * setting an event when none do. shutdown marks it closing so no new hold is given, asks the
 * engine and the dials to stop, waits a bounded time for the holds to drop, then stops the PAC
 * server and the helper and frees it. EngineGate lets one engine thread run at a time: a newcomer
 * writes the stop word into the older engine's pipe and waits on a manual-reset event. The pipe is
 * set, closed and written under its own lock.
 */
#include "connection/ConnectManager.h"

#include "connection/FileProxyStore.h"
#include "connection/ProxyOptionStore.h"
#include "connection/ProxySession.h"
#include "connection/StaleEngine.h"
#include "core/AppState.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "core/portable/PathText.h"

namespace connection {

namespace {

// The manager, its closing flag and its holds are read and changed under this lock.
CConnectManager* g_manager = nullptr;

// A function-local static, so the lock exists on first use from any thread.
base::CriticalSection& managerLock() {
  static base::CriticalSection lock;
  return lock;
}

const char kStopWord[] = "quit";

bool writeStopWordInto(HANDLE pipe) {
  DWORD written = 0;
  // sizeof counts the terminator, so 5 - 1 = 4 bytes of "quit" are written, matching the check.
  return WriteFile(pipe, kStopWord, sizeof(kStopWord) - 1, &written, nullptr) && written == 4;
}

}  // namespace

EngineGate::EngineGate() : free_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

bool EngineGate::waitUntilFree(DWORD timeoutMs) {
  return WaitForSingleObject(free_.get(), timeoutMs) == WAIT_OBJECT_0;
}

// Two rounds of up to ENGINE_GATE_WAIT_MS each, with the stale-engine clean-up after each
// timed-out round. A wake-up can still lose the gate to another thread, so the loop checks taken_
// again under the lock and writes the stop word again.
bool EngineGate::enter(CConnectManager& manager) {
  for (int round = 0; round < 2; ++round) {
    const DWORD start = GetTickCount();
    for (;;) {
      {
        base::ScopedLock hold(lock_);
        if (!taken_) {
          taken_ = true;
          // Resetting under the lock keeps the event in step with taken_ for waitUntilFree.
          ResetEvent(free_.get());
          return true;
        }
      }
      // The newer request wins: the older engine is asked to stop.
      manager.writeStopWord();
      // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap-around.
      const DWORD spent = GetTickCount() - start;
      if (spent >= ENGINE_GATE_WAIT_MS) break;
      waitUntilFree(ENGINE_GATE_WAIT_MS - spent);
    }
    // The older thread lost its engine: end every engine process of this name.
    DRELK_LOG_INFO("older engine thread did not end in time; ending stale engines");
    endStaleEngines();
  }
  return false;
}

void EngineGate::leave() {
  base::ScopedLock hold(lock_);
  taken_ = false;
  SetEvent(free_.get());
}

CConnectManager& CConnectManager::getInstance(const ConnectionContext& context) {
  base::ScopedLock held(managerLock());
  // The context is used only by the call that makes the manager; later calls ignore theirs.
  if (!g_manager) g_manager = new CConnectManager(context);
  return *g_manager;
}

// helper_'s initializer calls state() and helperStarter(), which read context_; context_ is
// declared first, so it is already built.
CConnectManager::CConnectManager(const ConnectionContext& context)
    : context_(context),
      unheld_(CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      helper_(context_.helperNames, context_.lanSetting ? *context_.lanSetting : captureLanSetting(), state(),
              helperStarter()) {
  // Chosen only when no store was given and the settings ask for the file; proxyStore() then
  // prefers it to the system store.
  if (!context_.proxyStore && core::Settings::get().proxyOptionsInFile)
    optionsFile_ = std::make_unique<FileProxyStore>(proxyOptionsPath(proxyJournalPath(state().getWorkDir())));
  const std::wstring pacFolder = core::joinPath(state().getWorkDir(), L"pac");
  if (!pacServer_.start(pacFolder, context_.pacFirstPort)) DRELK_LOG_INFO("PAC server did not start");
}

CConnectManager::~CConnectManager() = default;

void CConnectManager::shutdown() {
  CConnectManager* m = nullptr;
  {
    base::ScopedLock held(managerLock());
    m = g_manager;
    if (!m) return;
    // Set under the lock, so a ManagerHold made after this gets no manager.
    m->closing_ = true;
  }
  // No dial starts any more; a running engine or dial is asked to end.
  m->dialGate().close();
  m->writeStopWord();
  m->dialStop_.request();
  if (!m->waitUntilUnheld(CONNECTION_THREADS_END_WAIT_MS)) {
    // A connection thread still uses the manager: it is left to the end of the process.
    DRELK_LOG_INFO("connection thread did not end before shut-down");
    // g_manager stays set with closing_ true, so every later hold is refused and the manager is
    // never freed.
    return;
  }
  m->pacServer_.stop();
  m->helper_.quit();
  {
    base::ScopedLock held(managerLock());
    // Cleared before the delete, so a later getInstance makes a new manager instead of returning a
    // freed one.
    g_manager = nullptr;
  }
  delete m;
}

bool CConnectManager::closing() {
  base::ScopedLock held(managerLock());
  return closing_;
}

bool CConnectManager::waitUntilUnheld(DWORD timeoutMs) {
  return WaitForSingleObject(unheld_.get(), timeoutMs) == WAIT_OBJECT_0;
}

ManagerHold::ManagerHold() {
  base::ScopedLock held(managerLock());
  if (!g_manager || g_manager->closing_) return;
  manager_ = g_manager;
  // A count of 0 to 1 resets the event, and 1 to 0 sets it again in the destructor.
  if (manager_->holds_++ == 0) ResetEvent(manager_->unheld_.get());
}

ManagerHold::~ManagerHold() {
  if (!manager_) return;
  base::ScopedLock held(managerLock());
  if (--manager_->holds_ == 0) SetEvent(manager_->unheld_.get());
}

void CConnectManager::setEnginePipe(HANDLE writeEnd) {
  base::ScopedLock hold(pipeLock_);
  enginePipe_.reset(writeEnd);
  // Shut-down wrote its stop word before this engine's pipe existed.
  if (enginePipe_ && closing()) writeStopWordInto(enginePipe_.get());
}

void CConnectManager::closeEnginePipe() {
  base::ScopedLock hold(pipeLock_);
  enginePipe_.reset();
}

bool CConnectManager::writeStopWord() {
  base::ScopedLock hold(pipeLock_);
  // False when no engine pipe is set or the write fails.
  return enginePipe_ && writeStopWordInto(enginePipe_.get());
}

void CConnectManager::requestStop() {
  writeStopWord();
  dialStop_.request();
}

core::AppState& CConnectManager::state() const { return context_.state ? *context_.state : core::AppState::getInstance(); }

// The context's store comes first, then the options file, then the system's store.
ProxyOptionStore& CConnectManager::proxyStore() const {
  if (context_.proxyStore) return *context_.proxyStore;
  return optionsFile_ ? *optionsFile_ : systemProxyStore();
}

DialGate& CConnectManager::dialGate() const { return context_.dialGate ? *context_.dialGate : processDialGate(); }

IHelperStarter& CConnectManager::helperStarter() const {
  return context_.helperStarter ? *context_.helperStarter : systemHelperStarter();
}

}  // namespace connection
