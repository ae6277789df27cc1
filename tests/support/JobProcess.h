#pragma once
// Programs that tests start run in a job of their own that ends them when its last handle
// closes: when the test lets go of it, and when the test program itself ends in any way
// (a failed assertion, a crash, ctest's time-out). A client left running would hold the
// single-instance mutex and fail every later run in the prefix.
#include <windows.h>

#include <string>
#include <utility>

#include "base/HandleOwner.h"

namespace support {

struct JobProcess {
  base::UniqueHandle job;  // not inheritable: the program must not keep its own job alive
  base::UniqueHandle process;
  DWORD pid = 0;
};

// A new kill-on-close job, or none.
inline base::UniqueHandle newProgramJob() {
  base::UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
  if (!job) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  // Only the program itself is in the job: Wine starts the prefix's shared background
  // programs (the desktop, the RPC service) from whichever program first needs them,
  // and they must not end with one test's job.
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
  if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                               sizeof limits))
    job.reset();
  return job;
}

// Starts the program suspended, puts it in a new kill-on-close job and lets it run. False,
// with nothing left running and GetLastError() telling why, when any step fails.
inline bool startInJob(const wchar_t* application, std::wstring commandLine, bool inheritHandles,
                       STARTUPINFOW& startup, JobProcess& started) {
  base::UniqueHandle job = newProgramJob();
  if (!job) return false;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(application, &commandLine[0], nullptr, nullptr, inheritHandles,
                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &info))
    return false;
  base::UniqueHandle process(info.hProcess);
  base::UniqueHandle thread(info.hThread);
  if (!AssignProcessToJobObject(job.get(), process.get())) {
    const DWORD error = GetLastError();
    TerminateProcess(process.get(), 1);
    SetLastError(error);
    return false;
  }
  // Once in the job, closing it ends the program whatever happens next.
  if (ResumeThread(thread.get()) == static_cast<DWORD>(-1)) return false;
  started.job = std::move(job);
  started.process = std::move(process);
  started.pid = info.dwProcessId;
  return true;
}

// Puts a running program that a started one started (outside its job, by the breakaway
// above) into a new kill-on-close job of its own. False when it is gone or cannot be.
inline bool adoptIntoJob(DWORD pid, JobProcess& adopted) {
  base::UniqueHandle job = newProgramJob();
  base::UniqueHandle process(OpenProcess(
      PROCESS_SET_QUOTA | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, pid));
  if (!job || !process || !AssignProcessToJobObject(job.get(), process.get())) return false;
  adopted.job = std::move(job);
  adopted.process = std::move(process);
  adopted.pid = pid;
  return true;
}

}  // namespace support
