#include "connection/DialGate.h"

namespace connection {

DialGate::DialGate() : idle_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

bool DialGate::tryRegister() {
  base::ScopedLock held(lock_);
  if (working_) return false;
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

DialGate& processDialGate() {
  static DialGate gate;
  return gate;
}

}  // namespace connection
