// update.exe, the updater: started by the client with one argument of four fields after
// which the client closes. Shows its progress dialog while UpdateWorker replaces the
// client, then says why when the update failed (the old client already runs again).
#include <windows.h>

#include <atomic>

#include "base/Files.h"
#include "base/HandleOwner.h"
#include "base/SystemLibrary.h"
#include "base/ThreadHandle.h"
#include "logkit/LogKit.h"
#include "updater/UpdateDialog.h"
#include "updater/UpdateRun.h"

namespace {

using namespace updater;

// Longer than any update can take within its own bounds (the download's total time-out,
// two waits for the client, the renames); past it the program ends regardless.
DWORD updateBoundMs(const UpdateLimits& limits) {
  constexpr DWORD MARGIN_MS = 60000;
  return static_cast<DWORD>(limits.connectTimeoutMs) + static_cast<DWORD>(limits.downloadTimeoutMs) +
         2 * limits.clientReleaseWaitMs + 2 * limits.renameTries * limits.retryPauseMs + MARGIN_MS;
}

struct WorkerJob {
  UpdaterArgs args;
  UpdateContext context;
  UpdateOutcome outcome;
};

DWORD WINAPI UpdateWorker(LPVOID argument) {
  auto* job = static_cast<WorkerJob*>(argument);
  job->outcome = runUpdate(job->args, job->context);
  return job->outcome.result == UpdateResult::UPDATED ? 0 : 1;
}

// Handles the dialog's messages until the worker ends; false when it outlived the bound.
bool runMessagesUntilEnd(HANDLE worker, DWORD boundMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= boundMs) return WaitForSingleObject(worker, 0) == WAIT_OBJECT_0;
    const DWORD woke =
        MsgWaitForMultipleObjects(1, &worker, FALSE, boundMs - elapsed, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke == WAIT_FAILED) return false;
  }
}

int UpdaterMain(HINSTANCE instance, const wchar_t* commandLine) {
  logkit::LogManager::instance().startFile(base::moduleFolder(nullptr) + LOG_FILE_NAME);
  const ParsedArgs parsed = parseUpdaterArgs(commandLine ? commandLine : L"");
  if (parsed.fault != ArgsFault::NONE) {
    logStep(L"command line refused: " + std::wstring(commandLine ? commandLine : L"") + L" (" +
              argsFaultText(parsed.fault) + L")");
    return EXIT_BAD_COMMAND_LINE;
  }
  std::atomic<bool> cancel{false};
  HWND dialog = createUpdateDialog(instance, &cancel);
  if (!dialog) logStep(L"the progress window could not be made; updating without it");

  WorkerJob job;
  job.args = parsed.args;
  job.context.cancel = &cancel;
  job.context.progress = [dialog](ProgressPercents progress) { postProgress(dialog, progress); };
  base::UniqueHandle worker = base::startThread(UpdateWorker, &job);
  if (!worker) {
    UpdateWorker(&job);
  } else if (!runMessagesUntilEnd(worker.get(), updateBoundMs(job.context.limits))) {
    // Ending the process ends the worker; the job it works on dies with it.
    logStep(L"the update did not end within its bound");
    ExitProcess(EXIT_FAILED);
  }
  if (dialog) DestroyWindow(dialog);
  if (const wchar_t* message = failureMessageOf(job.outcome.result)) {
    MessageBoxW(nullptr, message, FAILURE_CAPTION, MB_OK | MB_SETFOREGROUND);
  }
  return exitCodeOf(job.outcome.result);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  // It runs from the work folder: the DLLs that the system's own load later come from the
  // system folder too.
  base::keepDllSearchInSystemFolder();
  return UpdaterMain(instance, commandLine);
}
