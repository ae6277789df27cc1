#pragma once
// Lets one tunnel dial work at a time. A newer dial waits for the thread of the one that
// works to end (the window posts DISCONNECT before such a DIAL), so the window hears the
// older dial's last event first; of several that wait, the first to get through works
// and the others end without a word, so two dials never run at once.
#include <windows.h>

#include <memory>

#include "base/HandleOwner.h"
#include "base/Lock.h"

namespace connection {

// A dial still working after this long does not end for a newer one: the newer gives up.
constexpr DWORD DIAL_GATE_WAIT_MS = 60000;

class DialGate {
 public:
  enum class Entry {
    ALONE,          // no other dial worked
    AFTER_ANOTHER,  // another dial had to end first
    REFUSED,        // another dial works on: end without any event
  };

  DialGate();
  DialGate(const DialGate&) = delete;
  DialGate& operator=(const DialGate&) = delete;

  // Registers this dial (its thread is the caller's), waiting up to waitMs for the thread
  // of the one that works to end.
  Entry enter(DWORD waitMs = DIAL_GATE_WAIT_MS);
  // Every dial that entered leaves once, before its last event: a DIAL the window posts
  // on that event finds the gate free.
  void leave();
  // Shut-down: every later dial is refused.
  void close();
  bool closed();

 private:
  // Registers the calling thread's dial; when another works, hands out that one's thread
  // (nothing once the gate is closed).
  bool tryRegister(std::shared_ptr<base::UniqueHandle>* older);

  base::CriticalSection lock_;
  bool working_ = false;
  bool closed_ = false;
  base::UniqueHandle idle_;  // manual-reset, set while no dial works
  // The thread of the dial that entered last; shared with the dials that wait for it.
  std::shared_ptr<base::UniqueHandle> workingThread_;
};

// The gate of this process; it outlives the connection manager, so a dial that waits at
// it never touches a freed one.
DialGate& processDialGate();

}  // namespace connection
