#include "updater/PackageDownload.h"

#include <curl/curl.h>

#include "base/CodePage.h"
#include "base/HandleOwner.h"
#include "base/portable/Utf8.h"

namespace updater {

namespace {

constexpr long HTTP_OK = 200;
// A package host may sit behind a redirect or two; more is a loop.
constexpr long REDIRECTS_MAX = 5;
constexpr int TRANSFER_CONTINUES = 0;
constexpr int TRANSFER_STOPS = 1;

using CurlEasy = base::ScopedHandle<base::NullIsNoneTraits<CURL*, &curl_easy_cleanup>>;

std::wstring numberText(long long n) { return std::to_wstring(n); }

// One transfer's state, seen by libcurl's callbacks.
class Transfer {
 public:
  Transfer(CURL* curl, const UpdateContext& context, std::string& package)
      : curl_(curl), context_(context), package_(package) {}

  bool cancelled() const { return context_.cancel && context_.cancel->load(); }
  const std::wstring& refusal() const { return refusal_; }
  bool headChecked() const { return headChecked_; }
  curl_off_t announced() const { return announced_; }

  // The status and the announced length, looked at once: at the first bytes of the
  // body, or after the transfer when no body came.
  bool checkHead() {
    headChecked_ = true;
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (status != HTTP_OK) return refuse(L"the server answered with HTTP status " + numberText(status));
    if (length <= 0) return refuse(L"the reply announces no length");
    if (length > static_cast<curl_off_t>(context_.limits.packageMaxBytes)) {
      return refuse(L"the reply announces " + numberText(length) + L" bytes, above the cap of " +
                    numberText(context_.limits.packageMaxBytes));
    }
    announced_ = length;
    package_.reserve(static_cast<size_t>(length));
    return true;
  }

  // libcurl's write callback: anything but size * count ends the transfer.
  static size_t onBytes(char* bytes, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const size_t n = size * count;
    if (!transfer->headChecked_ && !transfer->checkHead()) return 0;
    const size_t room = static_cast<size_t>(transfer->announced_) - transfer->package_.size();
    if (n > room) {
      transfer->refuse(L"the server sent more bytes than it announced");
      return 0;
    }
    transfer->package_.append(bytes, n);
    transfer->report();
    return n;
  }

  // libcurl's progress callback, called at least once a second: the user's cancel.
  static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(self)->cancelled() ? TRANSFER_STOPS : TRANSFER_CONTINUES;
  }

 private:
  bool refuse(const std::wstring& why) {
    refusal_ = why;
    return false;
  }

  void report() {
    const ProgressPercents now = downloadProgress(package_.size(), static_cast<uint64_t>(announced_));
    if (now.download == shown_.download && now.total == shown_.total) return;
    shown_ = now;
    if (context_.progress) context_.progress(now);
  }

  CURL* curl_;
  const UpdateContext& context_;
  std::string& package_;
  bool headChecked_ = false;
  curl_off_t announced_ = 0;
  ProgressPercents shown_;
  std::wstring refusal_;
};

// The package URL names nothing but HTTP or HTTPS, also after a redirect.
bool restrictToHttp(CURL* curl) {
  return curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
}

}  // namespace

DownloadResult downloadPackage(const std::wstring& url, const UpdateContext& context,
                               std::string& package, std::wstring& reason) {
  package.clear();
  CurlEasy handle(curl_easy_init());
  if (!handle || !restrictToHttp(handle.get())) {
    reason = L"the HTTP library could not be set up";
    return DownloadResult::FAILED;
  }
  CURL* curl = handle.get();
  Transfer transfer(curl, context, package);
  // The client hands the URL over as the service gave it, in the ANSI code page.
  const std::string ansiUrl = base::utf16ToAnsi(url);
  curl_easy_setopt(curl, CURLOPT_URL, ansiUrl.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, REDIRECTS_MAX);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(context.limits.connectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(context.limits.downloadTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::onBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  const CURLcode result = curl_easy_perform(curl);
  if (transfer.cancelled()) {
    reason = L"cancelled by the user";
    return DownloadResult::CANCELLED;
  }
  if (transfer.refusal().empty() && result == CURLE_OK && !transfer.headChecked()) {
    transfer.checkHead();
  }
  if (!transfer.refusal().empty()) {
    reason = transfer.refusal();
  } else if (result != CURLE_OK) {
    reason = L"the transfer failed after " + numberText(static_cast<long long>(package.size())) +
             L" bytes: " + base::utf8ToUtf16(curl_easy_strerror(result));
  } else if (static_cast<curl_off_t>(package.size()) != transfer.announced()) {
    reason = L"the transfer ended after " + numberText(static_cast<long long>(package.size())) +
             L" of " + numberText(transfer.announced()) + L" bytes";
  } else {
    return DownloadResult::OK;
  }
  package.clear();
  return DownloadResult::FAILED;
}

}  // namespace updater
