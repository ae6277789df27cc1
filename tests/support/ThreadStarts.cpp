#include "tests/support/ThreadStarts.h"

#include <tlhelp32.h>

#include <algorithm>
#include <vector>

#include "base/HandleOwner.h"
#include "base/Lock.h"

namespace support {
namespace {

constexpr DWORD POLL_INTERVAL_MS = 10;

// The threads that have been through thread attach and not yet through thread detach.
// The loader reports them to a TLS callback, which can only reach a process-wide record.
struct AttachedThreads {
  base::CriticalSection lock;
  std::vector<DWORD> ids;
};

AttachedThreads& attachedThreads() {
  static AttachedThreads threads;
  return threads;
}

// Runs under the loader lock; takes nothing but its own lock.
void NTAPI noteThreadAttach(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_ATTACH && reason != DLL_THREAD_DETACH) return;
  AttachedThreads& threads = attachedThreads();
  const DWORD id = GetCurrentThreadId();
  base::ScopedLock hold(threads.lock);
  if (reason == DLL_THREAD_ATTACH) {
    threads.ids.push_back(id);
  } else {
    threads.ids.erase(std::remove(threads.ids.begin(), threads.ids.end(), id), threads.ids.end());
  }
}

std::vector<DWORD> attachedIds() {
  AttachedThreads& threads = attachedThreads();
  base::ScopedLock hold(threads.lock);
  return threads.ids;
}

// Whether the system lists another thread of this program that has not been through
// thread attach. The list is taken after the attached ids, so a thread attaching in
// between counts as starting for one more round, never the other way round.
bool anyThreadStarting() {
  const std::vector<DWORD> attached = attachedIds();
  base::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot.valid()) return false;
  const DWORD process = GetCurrentProcessId();
  const DWORD self = GetCurrentThreadId();
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot.get(), &entry); more;
       more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID != process || entry.th32ThreadID == self) continue;
    if (std::find(attached.begin(), attached.end(), entry.th32ThreadID) == attached.end()) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool waitForThreadStarts(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (anyThreadStarting()) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(POLL_INTERVAL_MS);
  }
  return true;
}

}  // namespace support

// The C runtime's TLS directory lists the callbacks placed between its .CRT$XLA and
// .CRT$XLZ sections; the loader calls them for every thread it starts and ends.
extern "C" {
__attribute__((section(".CRT$XLG"), used))
PIMAGE_TLS_CALLBACK drelkNoteThreadAttach = support::noteThreadAttach;
}
