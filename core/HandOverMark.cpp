#include "core/HandOverMark.h"

#include "base/ThreadHandle.h"

namespace core {

void HandOver::takeOver() {
  const DWORD self = GetCurrentThreadId();
  base::UniqueHandle own = base::ownThreadHandle();
  base::UniqueHandle predecessor;
  {
    base::ScopedLock hold(marks_.lock);
    predecessor = std::move(marks_.thread);
    marks_.active.store(0);
    marks_.thread = std::move(own);
    marks_.threadId.store(self);
  }
  // No time limit: the predecessor looks at the cleared mark before each of its steps
  // (a row sent, a ping started) and ends at the next one; each step is bounded by the
  // window handling one reply or by one running ping ending.
  if (predecessor) WaitForSingleObject(predecessor.get(), INFINITE);
  base::ScopedLock hold(marks_.lock);
  if (marks_.threadId.load() == self) marks_.active.store(1);
}

bool HandOver::isActive() const {
  return marks_.active.load() != 0 && marks_.threadId.load() == GetCurrentThreadId();
}

void HandOver::finish() {
  base::ScopedLock hold(marks_.lock);
  if (marks_.threadId.load() != GetCurrentThreadId()) return;
  marks_.thread.reset();
  marks_.threadId.store(0);
  marks_.active.store(0);
}

}  // namespace core
