#pragma once
// The logging kit: each program's log file, one line per call with its time, thread and
// source place. Every line is at the one level the programs use, INFO. Nothing is written
// before a start.
#include <cstddef>
#include <string>

namespace logkit {

constexpr size_t LOG_LINE_MAX_BYTES = 8192;

class LogManager {
 public:
  static LogManager& instance();

  // Opens a new log file in folder (default: "log" beside the program), named after the
  // program, the time and the process; true when open.
  bool start(const std::wstring& folder = std::wstring());
  // Opens the file at path, emptied: the log of a program's last run only; true when open.
  bool startFile(const std::wstring& path);
  void stop();
  bool isStarted() const;
  void write(const char* file, int line, const char* text);
  std::wstring filePath() const;

 private:
  LogManager() = default;
  bool open(const std::wstring& path, const wchar_t* mode);
  struct State;
  State& state() const;
};

// printf-style line; the text is cut at LOG_LINE_MAX_BYTES.
void logInfo(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace logkit

#define LOGKIT_INFO(...) ::logkit::logInfo(__FILE__, __LINE__, __VA_ARGS__)
