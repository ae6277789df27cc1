#include "iphelper/StartingClient.h"

#include <tlhelp32.h>

#include "base/portable/AsciiCase.h"

namespace iphelper {

namespace {

// The snapshot's entry of the process, or false when it is not listed.
bool findProcess(HANDLE snapshot, DWORD pid, PROCESSENTRY32W& found) {
  found = PROCESSENTRY32W();
  found.dwSize = sizeof(found);
  for (BOOL more = Process32FirstW(snapshot, &found); more; more = Process32NextW(snapshot, &found))
    if (found.th32ProcessID == pid) return true;
  return false;
}

ULONGLONG creationTime(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return static_cast<ULONGLONG>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
}

}  // namespace

base::UniqueHandle openStartingClient() {
  const base::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return base::UniqueHandle();
  PROCESSENTRY32W self, parent;
  if (!findProcess(snapshot.get(), GetCurrentProcessId(), self) ||
      !findProcess(snapshot.get(), self.th32ParentProcessID, parent) ||
      !base::equalsNoCase(parent.szExeFile, CLIENT_PROGRAM_NAME))
    return base::UniqueHandle();
  base::UniqueHandle client(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, parent.th32ProcessID));
  // An id reused after the starting process ended names a process younger than this one.
  const ULONGLONG started = client ? creationTime(client.get()) : 0;
  if (started == 0 || started > creationTime(GetCurrentProcess())) return base::UniqueHandle();
  return client;
}

}  // namespace iphelper
