#pragma once
// Named objects that only the programs of one logon session, the administrators and SYSTEM
// may open. The client and DrelkIP share an event, a section and a mutex by name; with the
// system's default security a program of another session, of the same user too, could
// open them, command the elevated DrelkIP or hold its mutex.
#include <windows.h>

#include "base/HandleOwner.h"

namespace base {

class SessionOnlySecurity {
 public:
  // For the logon session of the calling process.
  SessionOnlySecurity();
  SessionOnlySecurity(const SessionOnlySecurity&) = delete;
  SessionOnlySecurity& operator=(const SessionOnlySecurity&) = delete;

  // What the object's creation takes; null when the descriptor could not be made (a token
  // without a logon session), and then nothing is to be made.
  SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  UniqueLocalMemory descriptor_;
  SECURITY_ATTRIBUTES attributes_ = {};
};

}  // namespace base
