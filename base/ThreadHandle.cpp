/*
 * Starts threads through CreateThread and duplicates the calling thread's pseudo handle into a
 * real one, all returned as UniqueHandle.
 */
#include "base/ThreadHandle.h"

namespace base {

UniqueHandle startThread(LPTHREAD_START_ROUTINE procedure, void* argument) {
  return UniqueHandle(CreateThread(nullptr, 0, procedure, argument, 0, nullptr));
}

bool startDetachedThread(LPTHREAD_START_ROUTINE procedure, void* argument) {
  return startThread(procedure, argument).valid();
}

UniqueHandle ownThreadHandle() {
  HANDLE handle = nullptr;
  // SYNCHRONIZE access only, enough to wait on; not inheritable.
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &handle, SYNCHRONIZE, FALSE,
                       0)) {
    return UniqueHandle();
  }
  return UniqueHandle(handle);
}

}  // namespace base
