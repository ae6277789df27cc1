#pragma once
// update.exe's log: "update.log" beside the program, rewritten by every run, one UTF-8
// line per step with the time, so a failed update tells why.
#include <windows.h>

#include <string>

#include "base/HandleOwner.h"
#include "base/Lock.h"

namespace updater {

constexpr wchar_t LOG_FILE_NAME[] = L"update.log";

class UpdateLog {
 public:
  // Creates or truncates the file; a log that cannot be opened writes nothing.
  explicit UpdateLog(const std::wstring& path);
  UpdateLog(const UpdateLog&) = delete;
  UpdateLog& operator=(const UpdateLog&) = delete;

  void write(const std::wstring& line);

 private:
  base::CriticalSection lock_;
  base::UniqueHandle file_;
};

}  // namespace updater
