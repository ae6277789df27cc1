/*
 * Keeps one log file per process: all LogManager members share a lock, the open FILE and its path
 * through the static reached by state(). start and startFile both open the file through open.
 * Before a start and after stop, write drops its lines and logInfo skips formatting. write stamps
 * each line with local time, thread id and the bare source file name, and flushes it at once.
 */
#include "logkit/LogKit.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

#include "base/Files.h"
#include "base/Lock.h"

namespace logkit {

namespace {

// E.g. "C:\\app\\tool.exe" gives "tool"; a name without a dot stays whole.
std::wstring programStem() {
  const std::wstring path = base::modulePath(nullptr);
  const size_t slash = path.find_last_of(L"\\/");
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace

struct LogManager::State {
  mutable base::CriticalSection lock;
  FILE* file = nullptr;
  std::wstring path;
};

LogManager& LogManager::instance() {
  static LogManager manager;
  return manager;
}

LogManager::State& LogManager::state() const {
  static State s;
  return s;
}

bool LogManager::open(const std::wstring& path, const wchar_t* mode) {
  State& s = state();
  base::ScopedLock guard(s.lock);
  // A second start keeps the first file and its path and still returns true.
  if (s.file) return true;
  s.path = path;
  s.file = _wfopen(path.c_str(), mode);
  return s.file != nullptr;
}

bool LogManager::start(const std::wstring& folder) {
  // When the folder already exists, CreateDirectoryW fails and the failure is ignored; open
  // reports the outcome.
  const std::wstring dir = folder.empty() ? base::moduleFolder(nullptr) + L"log" : folder;
  CreateDirectoryW(dir.c_str(), nullptr);
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t name[128];
  // The leading backslash joins the name to dir; the process id keeps apart runs started in the
  // same second.
  swprintf(name, 128, L"\\%ls_%04u%02u%02u%02u%02u%02u_%lu.log", programStem().c_str(), t.wYear,
           t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, GetCurrentProcessId());
  return open(dir + name, L"ab");
}

bool LogManager::startFile(const std::wstring& path) { return open(path, L"wb"); }

void LogManager::stop() {
  State& s = state();
  base::ScopedLock guard(s.lock);
  if (s.file) fclose(s.file);
  s.file = nullptr;
}

bool LogManager::isStarted() const {
  State& s = state();
  base::ScopedLock guard(s.lock);
  return s.file != nullptr;
}

std::wstring LogManager::filePath() const {
  State& s = state();
  base::ScopedLock guard(s.lock);
  return s.path;
}

void LogManager::write(const char* file, int line, const char* text) {
  const char* fileName = file;
  for (const char* p = file; p && *p; ++p)
    if (*p == '/' || *p == '\\') fileName = p + 1;
  SYSTEMTIME t;
  GetLocalTime(&t);
  State& s = state();
  base::ScopedLock guard(s.lock);
  if (!s.file) return;
  fprintf(s.file, "%04u-%02u-%02u %02u:%02u:%02u.%03u INFO [%lu] %s (%s:%d)\r\n", t.wYear, t.wMonth,
          t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, GetCurrentThreadId(), text,
          fileName ? fileName : "", line);
  fflush(s.file);
}

void logInfo(const char* file, int line, const char* format, ...) {
  LogManager& manager = LogManager::instance();
  // write checks the file again under the lock, so a stop in between only drops the line.
  if (!manager.isStarted()) return;
  char text[LOG_LINE_MAX_BYTES];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  manager.write(file, line, text);
}

}  // namespace logkit
