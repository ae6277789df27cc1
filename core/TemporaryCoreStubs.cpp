// TEMPORARY: just enough of the store and the queue to link and run the start-up until
// their real implementations land. Deleted before merging.
#include <windows.h>

#include "core/AppState.h"
#include "core/CommandQueue.h"

AppState& AppState::getInstance() {
  static AppState state(false);
  return state;
}

AppState::AppState(bool) {}

void AppState::setWorkDir(const std::wstring& folder) {
  {
    // The lock covers only the assignment, so the folders are created and the observer called
    // without holding userLock_.
    ScopedLock guard(userLock_);
    workDir_ = folder;
  }
  size_t slash = folder.find_last_of(L'\\');
  // The parent folder is created first because CreateDirectoryW makes one level only. Failures,
  // including a folder that already exists, are ignored.
  if (slash != std::wstring::npos) CreateDirectoryW(folder.substr(0, slash).c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  if (observer_) observer_->onDataChanged(1);
}

std::wstring AppState::getWorkDir() const {
  ScopedLock guard(userLock_);
  return workDir_;
}

CommandQueue& CommandQueue::getInstance() {
  static CommandQueue queue(L"");
  return queue;
}

CommandQueue::CommandQueue(const std::wstring& path) : rtconfigPath_(path) {
  // Auto-reset event: each wait it satisfies resets it, and a SetEvent with no waiter stays
  // signalled until the next wait.
  wakeEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

CommandQueue::~CommandQueue() { CloseHandle(wakeEvent_); }

size_t CommandQueue::post(Command command) {
  ScopedLock guard(queueLock_);
  commands_.push_back(command);
  SetEvent(wakeEvent_);
  return commands_.size();
}

Command CommandQueue::take() {
  for (;;) {
    {
      ScopedLock guard(queueLock_);
      if (!commands_.empty()) {
        Command c = commands_.front();
        commands_.pop_front();
        return c;
      }
    }
    // A command posted between the empty check and this wait still wakes it, since the event stays
    // signalled; the loop then looks again.
    WaitForSingleObject(wakeEvent_, INFINITE);
  }
}
