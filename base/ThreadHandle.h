#pragma once
// A real handle of the calling thread, for others to wait for its end (GetCurrentThread's
// pseudo handle names whoever uses it).
#include "base/HandleOwner.h"

namespace base {

// Empty when it cannot be made, which only happens when the process is out of handles.
UniqueHandle ownThreadHandle();

}  // namespace base
