#pragma once
// The logging kit: a manager with numbered loggers, levels from LOG_TRACE to LOG_FATAL,
// and lines carrying their source file and line, written to a "log" folder beside the
// program. Nothing is written before start().
#include <cstdarg>
#include <cstdio>
#include <string>

namespace logkit {

enum Level : int {
  LOG_TRACE = 0,
  LOG_DEBUG = 1,
  LOG_INFO = 2,
  LOG_WARN = 3,
  LOG_ERROR = 4,
  LOG_ALARM = 5,
  LOG_FATAL = 6,
};

constexpr int MAIN_LOGGER = 0;
constexpr size_t LOG_LINE_MAX_BYTES = 8192;

class LogManager {
 public:
  static LogManager& instance();

  // Opens the log file in folder (default: "log" beside the program); true when open.
  bool start(const std::wstring& folder = std::wstring());
  void stop();
  bool isStarted() const;
  void setLoggerLevel(int logger, int level);
  // True when the manager runs and the logger takes lines of that level.
  bool accepts(int logger, int level) const;
  void write(int logger, int level, const char* file, int line, const char* text);
  std::wstring filePath() const;

 private:
  LogManager() = default;
  struct State;
  State& state() const;
};

// printf-style line to a logger; the text is cut at LOG_LINE_MAX_BYTES.
void logFormat(int logger, int level, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

}  // namespace logkit

#define LOGKIT_FMT(level, ...) \
  ::logkit::logFormat(::logkit::MAIN_LOGGER, level, __FILE__, __LINE__, __VA_ARGS__)
