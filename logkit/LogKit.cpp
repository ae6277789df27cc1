#include "logkit/LogKit.h"

#include <windows.h>

#include <mutex>

#include "base/Files.h"

namespace logkit {

namespace {
const char* const LEVEL_NAMES[] = {"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "ALARM", "FATAL"};
constexpr int LOGGER_COUNT = 20;

std::wstring programStem() {
  const std::wstring path = base::modulePath(nullptr);
  const size_t slash = path.find_last_of(L"\\/");
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}
}  // namespace

struct LogManager::State {
  mutable std::mutex lock;
  FILE* file = nullptr;
  std::wstring path;
  int levels[LOGGER_COUNT] = {};  // LOG_TRACE: everything, until a level is set
};

LogManager& LogManager::instance() {
  static LogManager manager;
  return manager;
}

LogManager::State& LogManager::state() const {
  static State s;
  return s;
}

bool LogManager::start(const std::wstring& folder) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.file) return true;
  std::wstring dir = folder.empty() ? base::moduleFolder(nullptr) + L"log" : folder;
  CreateDirectoryW(dir.c_str(), nullptr);
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t name[128];
  swprintf(name, 128, L"\\%ls_%04u%02u%02u%02u%02u%02u_%lu.log", programStem().c_str(), t.wYear,
           t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, GetCurrentProcessId());
  s.path = dir + name;
  s.file = _wfopen(s.path.c_str(), L"ab");
  return s.file != nullptr;
}

void LogManager::stop() {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.file) fclose(s.file);
  s.file = nullptr;
}

bool LogManager::isStarted() const {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.file != nullptr;
}

void LogManager::setLoggerLevel(int logger, int level) {
  if (logger < 0 || logger >= LOGGER_COUNT) return;
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.levels[logger] = level;
}

bool LogManager::accepts(int logger, int level) const {
  if (logger < 0 || logger >= LOGGER_COUNT) return false;
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.file != nullptr && level >= s.levels[logger];
}

std::wstring LogManager::filePath() const {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.path;
}

void LogManager::write(int logger, int level, const char* file, int line, const char* text) {
  if (!accepts(logger, level)) return;
  if (level < LOG_TRACE || level > LOG_FATAL) level = LOG_FATAL;
  const char* base = file;
  for (const char* p = file; p && *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  SYSTEMTIME t;
  GetLocalTime(&t);
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.file) return;
  fprintf(s.file, "%04u-%02u-%02u %02u:%02u:%02u.%03u %s [%lu] %s (%s:%d)\r\n", t.wYear, t.wMonth,
          t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, LEVEL_NAMES[level],
          GetCurrentThreadId(), text, base ? base : "", line);
  fflush(s.file);
}

void logFormat(int logger, int level, const char* file, int line, const char* format, ...) {
  LogManager& manager = LogManager::instance();
  if (!manager.accepts(logger, level)) return;
  char text[LOG_LINE_MAX_BYTES];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  manager.write(logger, level, file, line, text);
}

}  // namespace logkit
