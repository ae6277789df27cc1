/*
 * Helpers for swapping the client's program file. One polls by opening the file for read and write
 * with no sharing until it succeeds, the file is gone, the user cancels or the wait runs out. One
 * retries MoveFileExW with replace and write-through. One starts a program through the shell and
 * returns an error code in place of a dialog.
 */
#include "updater/ClientFiles.h"

#include <shellapi.h>

#include "base/HandleOwner.h"

namespace updater {

namespace {

bool cancelled(const UpdateContext& context) { return context.cancel && context.cancel->load(); }

bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

Release waitForRelease(const std::wstring& path, const UpdateContext& context, DWORD& lastError) {
  const DWORD start = GetTickCount();
  for (;;) {
    base::UniqueHandle probe(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The probe handle closes at the end of each pass, so a successful open holds the file only
    // for this check.
    lastError = probe ? ERROR_SUCCESS : GetLastError();
    if (probe) return Release::FREE;
    if (isMissing(lastError)) return Release::MISSING;
    if (cancelled(context)) return Release::CANCELLED;
    // Unsigned subtraction keeps the elapsed time right across the tick counter's wrap.
    if (GetTickCount() - start >= context.limits.clientReleaseWaitMs) return Release::HELD;
    Sleep(RELEASE_POLL_MS);
  }
}

DWORD renameIntoPlace(const std::wstring& from, const std::wstring& to, const UpdateLimits& limits) {
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < limits.renameTries; ++attempt) {
    // There is no pause before the first try, so with 10 tries and 500 ms between them the last
    // try comes about 4.5 s after the first.
    if (attempt > 0) Sleep(limits.retryPauseMs);
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return ERROR_SUCCESS;
    }
    error = GetLastError();
  }
  return error;
}

DWORD startProgramByShell(const std::wstring& program, const std::wstring& parameters) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // No error dialog of the shell: a failed start is the updater's to report.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = program.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) {
    const DWORD error = GetLastError();
    // ShellExecuteExW can fail without setting an error, and a nonzero code is still returned then
    // so the caller never reads the failure as success.
    return error != ERROR_SUCCESS ? error : ERROR_BAD_EXE_FORMAT;
  }
  // The process handle is only closed here, by its owner going out of scope.
  base::UniqueHandle process(info.hProcess);
  return ERROR_SUCCESS;
}

}  // namespace updater
