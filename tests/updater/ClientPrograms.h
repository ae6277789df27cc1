#pragma once
// The programs an updater test starts and looks at: a kill-on-close job that holds
// every one of them (and what they start), so nothing outlives a failed test; the
// processes running from a program file; the version text of a program file; the
// windows of a process.
#include <windows.h>

#include <string>
#include <vector>

#include "base/HandleOwner.h"

class ProgramJob {
 public:
  ProgramJob();
  ~ProgramJob();  // ends every process in the job
  ProgramJob(const ProgramJob&) = delete;
  ProgramJob& operator=(const ProgramJob&) = delete;

  // Starts "program" parameters inside the job; the process handle, or none (with
  // *error set) when it could not start.
  base::UniqueHandle start(const std::wstring& program, const std::wstring& parameters,
                           DWORD* error = nullptr);

 private:
  base::UniqueHandle job_;
};

// Ids of the running processes whose program file is path (compared without case).
std::vector<DWORD> processesRunning(const std::wstring& path);

// "id: program file" of every running process, a line each, for failure messages.
std::wstring processList();

// Waits up to boundMs until some process runs from path; its id, or 0.
DWORD waitForProcessRunning(const std::wstring& path, DWORD boundMs);

// The "FileVersion" text of the program file's version resource; empty without one.
std::wstring versionTextOf(const std::wstring& path);

// What a top-level window of a process must have; a null member matches anything.
struct WindowQuery {
  DWORD pid;
  const wchar_t* className;
  const wchar_t* title;
  const wchar_t* property;
  bool shown = false;  // only a visible window: it has been fully set up
};

// The first window that matches; waits up to boundMs for one. Null when none came.
HWND waitForWindow(const WindowQuery& query, DWORD boundMs);

// The client's main window: it carries the single-instance marker.
HWND waitForClientWindow(DWORD pid, DWORD boundMs);

// Waits until the process ends; its exit code, or STILL_ACTIVE past the bound.
DWORD waitForExit(HANDLE process, DWORD boundMs);
