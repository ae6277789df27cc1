#pragma once
// The stop request of tunnel dials (the dispatcher's DISCONNECT, and shut-down). Requests
// are counted: the dispatcher marks each DIAL with the count when it takes the command,
// and a dial ends on any request counted after its mark. So a stop asked while a new dial
// still waits at the gate for the older one ends the new dial too, and a stop left from
// an earlier connection (a DISCONNECT that no dial took) ends no later one. The event
// wakes the dial that supervises its connection.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "base/HandleOwner.h"

namespace connection {

class DialStop {
 public:
  DialStop();
  DialStop(const DialStop&) = delete;
  DialStop& operator=(const DialStop&) = delete;

  // The requests so far: the mark of a dial taken now.
  uint32_t requests() const { return requests_.load(); }
  // Ends every dial marked before it.
  void request();
  // True when a stop was requested after the mark.
  bool requestedSince(uint32_t mark) const { return requests_.load() != mark; }
  // Waits up to timeoutMs for a stop requested after the mark; true when there is one.
  bool waitSince(uint32_t mark, DWORD timeoutMs) const;

 private:
  std::atomic<uint32_t> requests_{0};
  base::UniqueHandle wake_;  // auto-reset: wakes the one supervising dial
};

}  // namespace connection
