#include "core/HandOverMark.h"

#include "base/ThreadHandle.h"

namespace core {

void HandOver::takeOver() {
  const DWORD self = GetCurrentThreadId();
  base::UniqueHandle own = base::ownThreadHandle();
  base::UniqueHandle predecessor;
  {
    base::ScopedLock hold(lock_);
    predecessor = std::move(thread_.handle);
    active_.store(0);
    thread_.handle = std::move(own);
    thread_.id.store(self);
  }
  // No time limit: the predecessor looks at the cleared mark before each of its steps
  // (a row sent, a ping started) and ends at the next one; each step is bounded by the
  // window handling one reply or by one running ping ending.
  if (predecessor) WaitForSingleObject(predecessor.get(), INFINITE);
  base::ScopedLock hold(lock_);
  if (thread_.id.load() == self) active_.store(1);
}

bool HandOver::isActive() const {
  return active_.load() != 0 && thread_.id.load() == GetCurrentThreadId();
}

void HandOver::finish() {
  base::ScopedLock hold(lock_);
  if (thread_.id.load() != GetCurrentThreadId()) return;
  thread_.handle.reset();
  thread_.id.store(0);
  active_.store(0);
}

}  // namespace core
