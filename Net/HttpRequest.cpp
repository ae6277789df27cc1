#include "Net/HttpRequest.h"

#include <windows.h>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "Net/portable/ReplyCheck.h"
#include "Net/portable/UrlEntrySplit.h"
#include "base/CodePage.h"
#include "core/Logging.h"

namespace net {

namespace {

// Enough of a refused reply to see what came back; the log kit cuts longer lines anyway.
constexpr uint32_t DATA_ERROR_LOG_MAX_BYTES = 4096;

// libcurl's global set-up runs once per process, before the first transfer; the first
// caller makes it and any other waits for it (a function's static is made once).
void initCurlOnce() {
  static const bool done = (curl_global_init(CURL_GLOBAL_WIN32), true);
  (void)done;
}

struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// URLs come from the service: nothing but HTTP and HTTPS may be reached through them.
bool restrictToHttp(CURL* handle) {
  for (const char* protocols : {"http,https", "http"}) {
    if (curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, protocols) == CURLE_OK) {
      return true;
    }
  }
  return false;
}

// Hands the received bytes out as a NUL-terminated block; false when out of memory.
bool handOut(const ByteBuffer& buffer, uint32_t* length, char** reply) {
  char* block = new (std::nothrow) char[static_cast<size_t>(buffer.size) + 1];
  if (!block) return false;
  if (buffer.size) memcpy(block, buffer.data, buffer.size);
  block[buffer.size] = '\0';
  *reply = block;
  if (length) *length = buffer.size;
  return true;
}

}  // namespace

ByteBuffer::~ByteBuffer() { delete[] data; }

bool ByteBuffer::reset() {
  delete[] data;
  size = 0;
  capacity = 0;
  data = new (std::nothrow) uint8_t[REPLY_BUFFER_START_BYTES]();
  if (!data) return false;
  capacity = REPLY_BUFFER_START_BYTES;
  return true;
}

uint32_t ByteBuffer::append(const void* bytes, uint32_t n) {
  if (n > REPLY_MAX_BYTES - size) return size;
  uint32_t grown = capacity ? capacity : REPLY_BUFFER_START_BYTES;
  while (grown - size < n) grown *= 2;  // stays within 2 * REPLY_MAX_BYTES
  if (grown != capacity || !data) {
    uint8_t* block = new (std::nothrow) uint8_t[grown]();
    if (!block) return size;
    if (size) memcpy(block, data, size);
    delete[] data;
    data = block;
    capacity = grown;
  }
  memcpy(data + size, bytes, n);
  size += n;
  return size;
}

size_t writeResponseData(char* bytes, size_t size, size_t count, void* buffer) {
  auto* sink = static_cast<ByteBuffer*>(buffer);
  if (count != 0 && size > REPLY_MAX_BYTES / count) return 0;
  const uint32_t n = static_cast<uint32_t>(size * count);
  const uint32_t before = sink->size;
  return sink->append(bytes, n) - before == n ? n : 0;
}

HttpResult httpRequest(const std::vector<std::wstring>& urls, const char* body, uint32_t* length,
                       char** reply, int32_t connectTimeoutMs, bool checkReply,
                       int32_t totalTimeoutMs) {
  HttpResult outcome;
  if (urls.empty()) return outcome;
  initCurlOnce();
  outcome.lastStatus = -1;
  *reply = nullptr;
  // Without a body there is nothing to post, whatever length was given.
  const uint32_t bodyLength = !body ? 0 : length ? *length : static_cast<uint32_t>(strlen(body));

  CurlEasy handle(curl_easy_init());
  ByteBuffer buffer;
  if (!handle || !restrictToHttp(handle.get())) return outcome;
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeResponseData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &buffer);
  if (connectTimeoutMs > 0) {
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long{connectTimeoutMs});
  }
  if (totalTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long{totalTimeoutMs});
  if (bodyLength != 0) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyLength));
  }

  for (const std::wstring& wideEntry : urls) {
    if (!buffer.reset()) break;
    // Entries are sent in the system ANSI code page, as the service expects.
    const std::string entry = base::utf16ToAnsi(wideEntry);
    DRELK_LOG_INFO("connect to [%s]", entry.c_str());
    if (entry.empty()) continue;

    const UrlEntryParts parts = splitUrlEntry(entry);
    if (parts.url.empty()) continue;
    if (parts.hasHost && !isSafeHostValue(parts.host)) {
      DRELK_LOG_INFO("HOST REFUSED[%s]", entry.c_str());
      continue;
    }
    CurlList headers;
    if (parts.hasHost) {
      headers.reset(curl_slist_append(nullptr, ("Host: " + parts.host).c_str()));
      if (!headers) continue;
    }
    curl_easy_setopt(curl, CURLOPT_URL, parts.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode result = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);  // the list dies with this attempt
    DRELK_LOG_INFO("RESULT[%s]: %d", entry.c_str(), static_cast<int>(result));
    if (result != CURLE_OK) {
      DRELK_LOG_INFO("TRANSFER FAILED[%s]: %s", entry.c_str(), curl_easy_strerror(result));
      continue;
    }

    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    outcome.lastStatus = static_cast<int32_t>(code);
    DRELK_LOG_INFO("HTTP CODE[%s]: %d", entry.c_str(), outcome.lastStatus);
    if (code != 200) continue;

    if (checkReply && !isBase64Reply(reinterpret_cast<const char*>(buffer.data), buffer.size)) {
      // The reply need not end in NUL: print exactly the bytes received.
      const int shown = static_cast<int>(std::min(buffer.size, DATA_ERROR_LOG_MAX_BYTES));
      DRELK_LOG_INFO("DATA ERROR[%s]: %.*s", entry.c_str(), shown,
                     reinterpret_cast<const char*>(buffer.data));
      continue;
    }
    DRELK_LOG_INFO("[%s]: OK!\n", entry.c_str());
    outcome.replied = handOut(buffer, length, reply);
    break;
  }
  return outcome;
}

DWORD WINAPI HttpThread(LPVOID param) {
  std::unique_ptr<HttpThreadParam> block(static_cast<HttpThreadParam*>(param));
  try {
    const HttpResult outcome =
        httpRequest(block->urls, block->body.c_str(), block->length, block->reply,
                    block->connectTimeoutMs, block->checkReply, block->totalTimeoutMs);
    if (block->result) *block->result = outcome;
  } catch (...) {
    // Out of memory inside the request: the caller sees no reply.
  }
  return 0;
}

}  // namespace net
