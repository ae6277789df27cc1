/*
 * Lets one dial thread work at a time: a lock guards the working and closed flags, a manual-reset
 * event is set while no dial works, and the working thread's handle is shared so a newer dial can
 * wait for that thread to end.
 */
#include "connection/DialGate.h"

#include "base/ThreadHandle.h"

namespace connection {

// Created signalled, since no dial works yet.
DialGate::DialGate() : idle_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

bool DialGate::tryRegister(std::shared_ptr<base::UniqueHandle>* older) {
  base::ScopedLock held(lock_);
  if (closed_) return false;
  if (working_) {
    if (older) *older = workingThread_;
    return false;
  }
  working_ = true;
  ResetEvent(idle_.get());
  // Shared, so a waiting dial keeps the handle open even after a later registration replaces it.
  workingThread_ = std::make_shared<base::UniqueHandle>(base::ownThreadHandle());
  return true;
}

DialGate::Entry DialGate::enter(DWORD waitMs) {
  std::shared_ptr<base::UniqueHandle> older;
  if (tryRegister(&older)) return Entry::ALONE;
  if (!older) return Entry::REFUSED;  // shut down
  // Without a handle of the older thread, its leaving is what can be waited for.
  const HANDLE awaited = older->valid() ? older->get() : idle_.get();
  if (WaitForSingleObject(awaited, waitMs) != WAIT_OBJECT_0) return Entry::REFUSED;
  // Several waiters can wake on the same end; only the first to register again gets through, and
  // the rest find working_ set and are refused.
  return tryRegister(nullptr) ? Entry::AFTER_ANOTHER : Entry::REFUSED;
}

void DialGate::leave() {
  base::ScopedLock held(lock_);
  working_ = false;
  SetEvent(idle_.get());
}

void DialGate::close() {
  base::ScopedLock held(lock_);
  closed_ = true;
}

bool DialGate::closed() {
  base::ScopedLock held(lock_);
  return closed_;
}

DialGate& processDialGate() {
  static DialGate gate;
  return gate;
}

}  // namespace connection
