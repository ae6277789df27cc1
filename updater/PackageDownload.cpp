#include "updater/PackageDownload.h"

#include <wininet.h>

#include <atomic>
#include <memory>

#include "base/HandleOwner.h"
#include "base/Lock.h"
#include "base/SystemError.h"
#include "base/ThreadHandle.h"
#include "updater/WinInetCalls.h"

namespace updater {

namespace {

constexpr DWORD HTTP_OK = 200;
// The reply is read in pieces of this size; the bars move after each.
constexpr DWORD READ_PIECE_BYTES = 2048;
// How often the waiting side looks at the user's cancel, the total time-out and the bars.
constexpr DWORD WATCH_INTERVAL_MS = 100;
// The package comes from the server itself, never from a cache, and is not kept in one.
constexpr DWORD OPEN_FLAGS = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;

std::wstring numberText(uint64_t n) { return std::to_wstring(n); }

// WinINet's own errors have their texts in its module.
std::wstring internetErrorText(DWORD error) {
  return base::systemErrorText(error, winInet()->module);
}

// One download, shared by the thread that makes WinINet's calls and the one that waits
// for it. The calls block, and under Wine closing a handle does not end a call blocked on
// it: the waiting side gives a stalled download up and returns, and the reader ends on
// its own (at its receive time-out, or with the process), whichever of the two lets go
// of the download last freeing it.
class Download {
 public:
  Download(const std::wstring& url, const UpdateLimits& limits) : url_(url), limits_(limits) {}

  bool prepare() {
    done_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    return static_cast<bool>(done_);
  }
  HANDLE done() const { return done_.get(); }
  uint64_t received() const { return received_.load(); }
  uint64_t announced() const { return announced_.load(); }

  // The reader's whole work; sets done at its end.
  void read() {
    readPackage();
    closeHandles();
    SetEvent(done_.get());
  }

  // The waiting side lets the download go: nothing more is read, and on Windows closing
  // the handles ends a call that blocks on them.
  void giveUp() {
    givenUp_ = true;
    closeHandles();
  }

  // Valid once done is set.
  bool ok() const { return reason_.empty(); }
  const std::wstring& reason() const { return reason_; }
  std::string takePackage() { return std::move(package_); }

 private:
  void readPackage() {
    const WinInetCalls* inet = winInet();
    if (!inet) return fail(L"the system's WinINet could not be loaded");
    UniqueInternet session(inet->open(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return fail(L"no internet session: " + internetErrorText(GetLastError()));
    DWORD connectMs = static_cast<DWORD>(limits_.connectTimeoutMs);
    // A reader given up while it waits ends at the latest when the whole download would have.
    DWORD receiveMs = static_cast<DWORD>(limits_.downloadTimeoutMs);
    inet->setOption(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
    inet->setOption(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs);
    inet->setOption(session.get(), INTERNET_OPTION_SEND_TIMEOUT, &receiveMs, sizeof receiveMs);
    if (!keep(session_, std::move(session))) return;

    UniqueInternet request(inet->openUrl(session_.get(), url_.c_str(), nullptr, 0, OPEN_FLAGS, 0));
    if (!request) return fail(L"the package URL could not be opened: " + internetErrorText(GetLastError()));
    const HINTERNET reply = request.get();
    if (!keep(request_, std::move(request))) return;
    if (!checkHead(*inet, reply)) return;

    const uint64_t length = announced_.load();
    package_.reserve(static_cast<size_t>(length));
    char piece[READ_PIECE_BYTES];
    for (;;) {
      if (givenUp_) return fail(L"given up");
      DWORD n = 0;
      if (!inet->read(reply, piece, sizeof piece, &n)) {
        return fail(L"the transfer failed after " + numberText(package_.size()) + L" bytes: " +
                    internetErrorText(GetLastError()));
      }
      if (n == 0) break;
      if (n > length - package_.size()) return fail(L"the server sent more bytes than it announced");
      package_.append(piece, n);
      received_ = package_.size();
    }
    if (package_.size() != length) {
      fail(L"the transfer ended after " + numberText(package_.size()) + L" of " + numberText(length) + L" bytes");
    }
  }

  // The status and the announced length, before any byte of the body is read.
  bool checkHead(const WinInetCalls& inet, HINTERNET reply) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!inet.queryInfo(reply, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
      fail(L"the reply has no HTTP status: " + internetErrorText(GetLastError()));
      return false;
    }
    if (status != HTTP_OK) {
      fail(L"the server answered with HTTP status " + numberText(status));
      return false;
    }
    DWORD length = 0;
    size = sizeof length;
    if (!inet.queryInfo(reply, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr) ||
        length == 0) {
      fail(L"the reply announces no length");
      return false;
    }
    if (length > limits_.packageMaxBytes) {
      fail(L"the reply announces " + numberText(length) + L" bytes, above the cap of " +
           numberText(limits_.packageMaxBytes));
      return false;
    }
    announced_ = length;
    return true;
  }

  // Hands a handle over to be closed by whoever comes first; false when the waiting side
  // has already given up (the handle is then closed here).
  bool keep(UniqueInternet& slot, UniqueInternet handle) {
    base::ScopedLock hold(handleLock_);
    if (givenUp_) {
      fail(L"given up");
      return false;
    }
    slot = std::move(handle);
    return true;
  }

  void closeHandles() {
    base::ScopedLock hold(handleLock_);
    request_.reset();
    session_.reset();
  }

  void fail(const std::wstring& why) {
    reason_ = why;
    package_.clear();
  }

  const std::wstring url_;
  const UpdateLimits limits_;
  base::UniqueHandle done_;
  std::atomic<bool> givenUp_{false};
  std::atomic<uint64_t> announced_{0};
  std::atomic<uint64_t> received_{0};
  base::CriticalSection handleLock_;
  UniqueInternet session_;  // both guarded by handleLock_
  UniqueInternet request_;
  // The reader's alone until it sets done.
  std::string package_;
  std::wstring reason_;
};

// The reader's thread, on its own share of the download.
DWORD WINAPI readerThread(LPVOID share) {
  const std::unique_ptr<std::shared_ptr<Download>> download(static_cast<std::shared_ptr<Download>*>(share));
  (*download)->read();
  return 0;
}

class ProgressReport {
 public:
  explicit ProgressReport(const UpdateContext& context) : context_(context) {}

  void show(uint64_t received, uint64_t announced) {
    if (announced == 0 || !context_.progress) return;
    const ProgressPercents now = downloadProgress(received, announced);
    if (now.download == shown_.download && now.total == shown_.total) return;
    shown_ = now;
    context_.progress(now);
  }

 private:
  const UpdateContext& context_;
  ProgressPercents shown_;
};

}  // namespace

DownloadResult downloadPackage(const std::wstring& url, const UpdateContext& context,
                               std::string& package, std::wstring& reason) {
  package.clear();
  auto download = std::make_shared<Download>(url, context.limits);
  if (!download->prepare()) {
    reason = L"the download could not be set up: " + base::systemErrorText(GetLastError());
    return DownloadResult::FAILED;
  }
  auto readerShare = std::make_unique<std::shared_ptr<Download>>(download);
  if (!base::startDetachedThread(readerThread, readerShare.get())) {
    reason = L"the download's thread could not be started: " + base::systemErrorText(GetLastError());
    return DownloadResult::FAILED;
  }
  readerShare.release();  // the reader's now

  ProgressReport progress(context);
  const DWORD start = GetTickCount();
  const DWORD totalMs = static_cast<DWORD>(context.limits.downloadTimeoutMs);
  for (;;) {
    const bool ended = WaitForSingleObject(download->done(), WATCH_INTERVAL_MS) == WAIT_OBJECT_0;
    progress.show(download->received(), download->announced());
    if (ended) break;
    if (context.cancel && context.cancel->load()) {
      download->giveUp();
      reason = L"cancelled by the user";
      return DownloadResult::CANCELLED;
    }
    if (GetTickCount() - start >= totalMs) {
      download->giveUp();
      reason = L"the download did not end within its time-out of " + numberText(totalMs) + L" ms, after " +
               numberText(download->received()) + L" bytes";
      return DownloadResult::FAILED;
    }
  }
  if (!download->ok()) {
    reason = download->reason();
    return DownloadResult::FAILED;
  }
  package = download->takePackage();
  return DownloadResult::OK;
}

}  // namespace updater
