#include "updater/UpdateRun.h"

#include <new>

#include "base/Files.h"
#include "base/SystemError.h"
#include "base/portable/Utf8.h"
#include "logkit/LogKit.h"
#include "updater/ClientFiles.h"
#include "updater/PackageContents.h"
#include "updater/PackageDownload.h"
#include "updater/portable/ClientFileNames.h"

namespace updater {

namespace {

std::wstring errorText(DWORD error) { return base::systemErrorText(error); }

class UpdateRun {
 public:
  UpdateRun(const UpdaterArgs& args, const UpdateContext& context)
      : args_(args),
        context_(context),
        staged_(stagedProgramPath(args)),
        backup_(backupProgramPath(args)) {}

  UpdateOutcome run() {
    logStep(L"updating " + args_.targetPath + L" from " + args_.downloadUrl);
    if (!base::pathExists(args_.targetPath)) {
      // Nothing to replace, and no client to start again.
      const std::wstring reason = L"the client's program file is missing";
      logStep(L"update failed: " + reason);
      return {UpdateResult::FILES, reason, false};
    }
    UpdateResult failure = UpdateResult::UPDATED;
    std::wstring reason;
    try {
      std::string program;
      if (!fetchProgram(program, failure, reason) || !placeProgram(program, failure, reason)) {
        return failed(failure, reason);
      }
    } catch (const std::bad_alloc&) {
      // The package and the program are held in memory at once.
      return failed(UpdateResult::FILES, L"not enough memory for the package");
    }
    const DWORD error = start(NEW_CLIENT_PARAMETER);
    if (error != ERROR_SUCCESS) return putOldClientBack(error);
    DeleteFileW(backup_.c_str());
    logStep(L"updated: the new client started");
    return {UpdateResult::UPDATED, std::wstring(), true};
  }

 private:
  // Download, check and unpack, all in memory.
  bool fetchProgram(std::string& program, UpdateResult& failure, std::wstring& reason) {
    std::string package;
    switch (downloadPackage(args_.downloadUrl, context_, package, reason)) {
      case DownloadResult::OK: break;
      case DownloadResult::CANCELLED: failure = UpdateResult::CANCELLED; return false;
      case DownloadResult::FAILED: failure = UpdateResult::NETWORK; return false;
    }
    logStep(L"downloaded " + std::to_wstring(package.size()) + L" bytes");
    if (!packageMatchesMd5(package, args_.expectedMd5, reason)) {
      failure = UpdateResult::CHECKSUM;
      return false;
    }
    // The folder without its last separator, as the program's name is judged under it.
    const std::wstring folder = args_.targetPath.substr(0, clientFolderChars(args_.targetPath) - 1);
    if (!takeOnlyEntry(package, folder, context_.limits.programMaxBytes, program, reason)) {
      failure = UpdateResult::ARCHIVE;
      return false;
    }
    logStep(L"the package holds a program of " + std::to_wstring(program.size()) + L" bytes");
    return true;
  }

  // Staged beside the client, then renamed over it once the old client has gone; the
  // old program is kept as the backup until the new one has started.
  bool placeProgram(const std::string& program, UpdateResult& failure, std::wstring& reason) {
    failure = UpdateResult::FILES;
    DWORD error = context_.writeFile ? context_.writeFile(staged_, program) : writeStaged(program);
    if (error != ERROR_SUCCESS) {
      reason = L"writing the new program to " + staged_ + L" failed: " + errorText(error);
      return false;
    }
    if (context_.progress) context_.progress(PROGRAM_WRITTEN_PROGRESS);
    if (!waitForClient(failure, reason)) return false;
    if (cancelled()) {
      failure = UpdateResult::CANCELLED;
      reason = L"cancelled by the user";
      return false;
    }
    if (!CopyFileW(args_.targetPath.c_str(), backup_.c_str(), FALSE)) {
      error = GetLastError();
      reason = L"keeping the old program as " + backup_ + L" failed: " + errorText(error);
      return false;
    }
    error = renameIntoPlace(staged_, args_.targetPath, context_.limits);
    if (error != ERROR_SUCCESS) {
      reason = L"putting the new program in place failed: " + errorText(error);
      return false;
    }
    logStep(L"the new program is in place");
    return true;
  }

  bool waitForClient(UpdateResult& failure, std::wstring& reason) {
    DWORD error = ERROR_SUCCESS;
    const Release release = waitForRelease(args_.targetPath, context_, error);
    waitedForClient_ = true;
    switch (release) {
      case Release::FREE: return true;
      case Release::CANCELLED:
        failure = UpdateResult::CANCELLED;
        reason = L"cancelled by the user";
        return false;
      case Release::MISSING: reason = L"the client's program file is gone"; return false;
      case Release::HELD:
        reason = L"the client's program file stayed in use for " +
                 std::to_wstring(context_.limits.clientReleaseWaitMs) + L" ms: " + errorText(error);
        return false;
    }
    return false;
  }

  // The new program is in place but does not start: the old one goes back.
  UpdateOutcome putOldClientBack(DWORD startError) {
    std::wstring reason = L"the new client did not start: " + errorText(startError);
    const DWORD error = renameIntoPlace(backup_, args_.targetPath, context_.limits);
    if (error == ERROR_SUCCESS) {
      logStep(L"the old program is back in place");
    } else {
      oldClientInPlace_ = false;
      reason += L"; putting the old program back failed: " + errorText(error) +
                L"; it is kept as " + backup_;
    }
    return failed(UpdateResult::FILES, reason);
  }

  // The failure end: nothing written stays, and the old client runs again.
  UpdateOutcome failed(UpdateResult result, const std::wstring& reason) {
    logStep(L"update failed: " + reason);
    DeleteFileW(staged_.c_str());
    UpdateOutcome outcome = {result, reason, false};
    if (!oldClientInPlace_) return outcome;
    DeleteFileW(backup_.c_str());
    // A second instance started while the old one still closes would only raise its
    // window and end, leaving no client once the old one is gone. The user's cancel does
    // not cut this wait short: it ended the update, not the wait for the old client.
    DWORD error = ERROR_SUCCESS;
    if (!waitedForClient_) {
      UpdateContext uncancelled = context_;
      uncancelled.cancel = nullptr;
      waitForRelease(args_.targetPath, uncancelled, error);
    }
    error = start(L"");
    outcome.clientStarted = error == ERROR_SUCCESS;
    logStep(outcome.clientStarted ? L"the old client was started again"
                               : L"starting the old client failed: " + errorText(error));
    return outcome;
  }

  // Flushed before the rename: a crash once the new program is in place must not leave
  // the client's name on data still in the cache.
  DWORD writeStaged(const std::string& program) {
    return base::writeWholeFileFlushed(staged_, program) ? ERROR_SUCCESS : GetLastError();
  }

  DWORD start(const std::wstring& parameters) {
    return context_.startProgram ? context_.startProgram(args_.targetPath, parameters)
                                 : startProgramByShell(args_.targetPath, parameters);
  }

  bool cancelled() const { return context_.cancel && context_.cancel->load(); }

  const UpdaterArgs& args_;
  const UpdateContext& context_;
  const std::wstring staged_;
  const std::wstring backup_;
  bool waitedForClient_ = false;
  bool oldClientInPlace_ = true;
};

}  // namespace

void logStep(const std::wstring& line) { LOGKIT_INFO("%s", base::utf16ToUtf8(line).c_str()); }

UpdateOutcome runUpdate(const UpdaterArgs& args, const UpdateContext& context) {
  return UpdateRun(args, context).run();
}

int exitCodeOf(UpdateResult result) {
  switch (result) {
    case UpdateResult::UPDATED: return EXIT_UPDATED;
    case UpdateResult::CANCELLED: return EXIT_CANCELLED;
    default: return EXIT_FAILED;
  }
}

const wchar_t* failureMessageOf(UpdateResult result) {
  switch (result) {
    case UpdateResult::NETWORK: return L"请检查网络";
    case UpdateResult::CHECKSUM: return L"MD5校验失败";
    case UpdateResult::ARCHIVE: return L"解压缩失败";
    case UpdateResult::FILES: return L"无法替换客户端程序";
    case UpdateResult::UPDATED:
    case UpdateResult::CANCELLED: return nullptr;
  }
  return nullptr;
}

}  // namespace updater
