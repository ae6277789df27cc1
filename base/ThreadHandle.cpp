#include "base/ThreadHandle.h"

namespace base {

UniqueHandle ownThreadHandle() {
  HANDLE handle = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &handle, SYNCHRONIZE, FALSE,
                       0)) {
    return UniqueHandle();
  }
  return UniqueHandle(handle);
}

}  // namespace base
