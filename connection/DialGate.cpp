#include "connection/DialGate.h"

namespace connection {

DialGate::DialGate() : idle_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

bool DialGate::tryRegister() {
  base::ScopedLock held(lock_);
  if (working_ || closed_) return false;
  working_ = true;
  ResetEvent(idle_.get());
  return true;
}

DialGate::Entry DialGate::enter(DWORD waitMs) {
  if (tryRegister()) return Entry::ALONE;
  if (WaitForSingleObject(idle_.get(), waitMs) != WAIT_OBJECT_0) return Entry::REFUSED;
  return tryRegister() ? Entry::AFTER_ANOTHER : Entry::REFUSED;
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

bool DialGate::waitUntilIdle(DWORD timeoutMs) { return WaitForSingleObject(idle_.get(), timeoutMs) == WAIT_OBJECT_0; }

DialGate& processDialGate() {
  static DialGate gate;
  return gate;
}

}  // namespace connection
