#pragma once
// The programs an updater test starts and looks at: each in a kill-on-close job, so
// nothing outlives a failed test; the processes running from a program file; the version
// text of a program file; the client's main window.
#include <windows.h>

#include <string>
#include <vector>

#include "base/HandleOwner.h"
#include "tests/support/JobProcess.h"
#include "tests/support/ProcessWindows.h"

// Every program a test starts, and every client that update.exe starts once the test
// sees it (the jobs hold their programs alone, so Wine's background programs outlive
// the test). Closing the jobs ends the programs; the destructor waits until they have.
class ProgramJobs {
 public:
  ProgramJobs() = default;
  ~ProgramJobs();
  ProgramJobs(const ProgramJobs&) = delete;
  ProgramJobs& operator=(const ProgramJobs&) = delete;

  // Starts "program" parameters; its process handle (valid while this lives), or null
  // with *error set.
  HANDLE start(const std::wstring& program, const std::wstring& parameters, DWORD* error = nullptr);
  // Every process running from path, put in jobs of their own unless already held.
  void adoptRunning(const std::wstring& path);

 private:
  bool holds(DWORD pid) const;

  std::vector<support::JobProcess> programs_;
};

// Ids of the running processes whose program file is path (compared without case).
std::vector<DWORD> processesRunning(const std::wstring& path);

// "id: program file" of every running process, a line each, for failure messages.
std::wstring processList();

// Waits up to boundMs until some process runs from path; its id, or 0.
DWORD waitForProcessRunning(const std::wstring& path, DWORD boundMs);

// The "FileVersion" text of the program file's version resource; empty without one.
std::wstring versionTextOf(const std::wstring& path);

// The client's main window: it carries the single-instance marker.
HWND waitForClientWindow(DWORD pid, DWORD boundMs);

// Waits until the process ends; its exit code, or STILL_ACTIVE past the bound.
DWORD waitForExit(HANDLE process, DWORD boundMs);
