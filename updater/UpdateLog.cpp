/*
 * Writes timestamped UTF-8 lines to a log file that is truncated on opening and shared only for
 * reading.
 */
#include "updater/UpdateLog.h"

#include <cwchar>

#include "base/portable/Utf8.h"

namespace updater {

UpdateLog::UpdateLog(const std::wstring& path)
    : file_(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {}

void UpdateLog::write(const std::wstring& line) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t stamp[32];
  // The stamp is hours, minutes, seconds and milliseconds plus a space, e.g. "09:05:03.042 ".
  swprintf(stamp, sizeof stamp / sizeof stamp[0], L"%02u:%02u:%02u.%03u ", now.wHour,
           now.wMinute, now.wSecond, now.wMilliseconds);
  const std::string bytes = base::utf16ToUtf8(stamp + line + L"\r\n");
  // Formatting happens outside the lock, and only the single write is serialized, so lines from
  // several threads never interleave.
  base::ScopedLock guard(lock_);
  if (!file_) return;
  DWORD written = 0;
  WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace updater
