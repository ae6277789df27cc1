/*
 * Starts, finds and waits on the processes an updater test deals with. ProgramJobs keeps every
 * process a test starts or adopts, each with its job, and its destructor closes the jobs and then
 * waits for the processes to end. The free functions find processes by the full path of their
 * program file, read through imagePathOf from a fresh process snapshot on each call.
 * waitForProcessRunning, waitForClientWindow and waitForExit each give up at a bound the caller
 * sets, so a test fails instead of hanging.
 */
#include "tests/updater/ClientPrograms.h"

#include <tlhelp32.h>

#include <cwchar>

namespace {

// Pause between snapshots in waitForProcessRunning.
constexpr DWORD POLL_MS = 50;
// One bound for all processes together in the destructor, not one for each: if the first wait
// takes 4000 ms, the next may take at most 6000.
constexpr DWORD JOB_END_BOUND_MS = 10000;
// The client's single-instance marker, a window property of its main window.
constexpr wchar_t CLIENT_MARKER[] = L"{1558C4B1-E877-4867-ADE5-905B0D2A60C3}drelk";
constexpr size_t VERSION_TEXT_MAX_CHARS = 64;

// The system's image-name query of Vista and later (the tests run where it exists).
using QueryImageName = BOOL(WINAPI*)(HANDLE process, DWORD flags, LPWSTR name, PDWORD size);
constexpr DWORD QUERY_LIMITED_INFORMATION = 0x1000;

std::wstring imagePathOf(DWORD pid) {
  // Looked up on the first call and kept for every later call; where the export is missing it is
  // null, and every path then comes back empty.
  static const auto query = reinterpret_cast<QueryImageName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueryFullProcessImageNameW")));
  base::UniqueHandle process(OpenProcess(QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!query || !process) return std::wstring();
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  // On success size holds the characters written without the terminator, so the string gets the
  // exact length; a path longer than MAX_PATH fails here and gives empty.
  if (!query(process.get(), 0, path, &size)) return std::wstring();
  return std::wstring(path, size);
}

}  // namespace

ProgramJobs::~ProgramJobs() {
  // The handles are moved out before each job is closed, so they stay open for the waits below.
  std::vector<base::UniqueHandle> ending;
  for (support::JobProcess& program : programs_) {
    ending.push_back(std::move(program.process));
    program.job.reset();  // kill on close
  }
  // The processes end a moment later; their files can be removed only then.
  const DWORD start = GetTickCount();
  for (const base::UniqueHandle& process : ending) {
    const DWORD spent = GetTickCount() - start;
    // Once the bound is spent, each remaining process is only checked with a zero wait.
    WaitForSingleObject(process.get(), spent < JOB_END_BOUND_MS ? JOB_END_BOUND_MS - spent : 0);
  }
}

HANDLE ProgramJobs::start(const std::wstring& program, const std::wstring& parameters, DWORD* error) {
  // Quoted so that a program path with spaces stays a single argument.
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!parameters.empty()) commandLine += L" " + parameters;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  support::JobProcess started;
  const bool ok = support::startInJob(program.c_str(), commandLine, false, startup, started);
  // Read right after the failing call, before anything else can change the thread's last error.
  if (error) *error = ok ? ERROR_SUCCESS : GetLastError();
  if (!ok) return nullptr;
  programs_.push_back(std::move(started));
  return programs_.back().process.get();
}

void ProgramJobs::adoptRunning(const std::wstring& path) {
  for (DWORD pid : processesRunning(path)) {
    support::JobProcess adopted;
    // A pid already held by a live process is skipped, so repeated calls, as from a check and then
    // TearDown, never adopt a process twice.
    if (!holds(pid) && support::adoptIntoJob(pid, adopted)) programs_.push_back(std::move(adopted));
  }
}

bool ProgramJobs::holds(DWORD pid) const {
  for (const support::JobProcess& program : programs_) {
    // The liveness check matters because an ended process's id can be reused by a new process,
    // which must then be adopted.
    if (program.pid == pid && WaitForSingleObject(program.process.get(), 0) == WAIT_TIMEOUT) return true;
  }
  return false;
}

std::vector<DWORD> processesRunning(const std::wstring& path) {
  std::vector<DWORD> found;
  base::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    // Compares full paths without regard to case; the snapshot's own name field holds only the
    // file name.
    if (_wcsicmp(imagePathOf(entry.th32ProcessID).c_str(), path.c_str()) == 0) {
      found.push_back(entry.th32ProcessID);
    }
  }
  return found;
}

std::wstring processList() {
  std::wstring list;
  base::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return list;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    // The short name from the snapshot, then the full path, which is empty for a process that
    // cannot be opened.
    list += std::to_wstring(entry.th32ProcessID) + L": " + entry.szExeFile + L" " +
            imagePathOf(entry.th32ProcessID) + L"\n";
  }
  return list;
}

DWORD waitForProcessRunning(const std::wstring& path, DWORD boundMs) {
  const DWORD start = GetTickCount();
  // A do-while, so the path is checked at least once even with a bound of 0; the unsigned
  // difference stays right across a GetTickCount wrap.
  do {
    const std::vector<DWORD> running = processesRunning(path);
    if (!running.empty()) return running.front();
    Sleep(POLL_MS);
  } while (GetTickCount() - start < boundMs);
  return 0;
}

std::wstring versionTextOf(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::wstring();
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::wstring();
  wchar_t* text = nullptr;
  UINT length = 0;
  // Only this one string table is read; a file whose version resource uses another language and
  // code page gives empty.
  if (!VerQueryValueW(block.data(), L"\\StringFileInfo\\080404b0\\FileVersion",
                      reinterpret_cast<void**>(&text), &length) ||
      !text || length == 0 || length > VERSION_TEXT_MAX_CHARS) {
    return std::wstring();
  }
  // wcsnlen drops the terminator that length may include and never reads past length.
  return std::wstring(text, wcsnlen(text, length));
}

HWND waitForClientWindow(DWORD pid, DWORD boundMs) {
  // Searches this process's windows for the one carrying CLIENT_MARKER.
  return support::waitForWindow({pid, nullptr, nullptr, CLIENT_MARKER}, boundMs);
}

DWORD waitForExit(HANDLE process, DWORD boundMs) {
  // The wait's own result is not used: the exit code tells whether the process ended.
  WaitForSingleObject(process, boundMs);
  // Stays STILL_ACTIVE while the process runs, and also when GetExitCodeProcess fails.
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process, &code);
  return code;
}
