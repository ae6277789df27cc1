/*
 * Identifies a process by its id and creation time, and reopens it only while that pair still
 * matches a process that has not ended.
 */
#include "connection/ProcessStamp.h"

namespace connection {

bool stampOf(HANDLE process, ProcessStamp& stamp) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
  stamp.pid = GetProcessId(process);
  stamp.createdAt = (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  return stamp.pid != 0;
}

ProcessStamp currentProcessStamp() {
  ProcessStamp stamp;
  stampOf(GetCurrentProcess(), stamp);
  return stamp;
}

base::UniqueHandle openStampedProcess(const ProcessStamp& stamp, DWORD access) {
  if (stamp.pid == 0) return {};
  // Query rights let stampOf read the creation time, and SYNCHRONIZE lets the zero-timeout wait
  // below tell whether the process has ended.
  base::UniqueHandle process(OpenProcess(access | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, stamp.pid));
  ProcessStamp found;
  if (!process || !stampOf(process.get(), found) || !(found == stamp)) return {};
  if (WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) return {};  // ended
  return process;
}

}  // namespace connection
