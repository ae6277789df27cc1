#pragma once
// The client's one routine for talking HTTP: a list of service URLs tried in order, one
// transfer each, until one answers with status 200 (and, when asked, with a body shaped
// like an enciphered service reply).
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace net {

// The receive buffer starts at this size and doubles.
constexpr uint32_t REPLY_BUFFER_START_BYTES = 1024;
// No service reply or download comes near this; a larger one would exhaust a 32-bit
// process, so the transfer is dropped and the next URL tried.
constexpr uint32_t REPLY_MAX_BYTES = 64u * 1024 * 1024;

// The sink of one transfer.
struct ByteBuffer {
  uint32_t size = 0;      // bytes received so far
  uint32_t capacity = 0;  // bytes allocated
  uint8_t* data = nullptr;

  ByteBuffer() = default;
  ~ByteBuffer();
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // Drops what is held and starts over with a zero-filled block of
  // REPLY_BUFFER_START_BYTES; false when it cannot be allocated.
  bool reset();
  // Appends n bytes, doubling the capacity as needed; returns the new size. Bytes that
  // would take the size past REPLY_MAX_BYTES, or that find no memory, are not taken and
  // the size stays as it was.
  uint32_t append(const void* bytes, uint32_t n);
};

// libcurl's write callback; buffer is a ByteBuffer. Returns size * count, or 0 (which
// makes libcurl end the transfer as failed) when the bytes could not be taken.
size_t writeResponseData(char* bytes, size_t size, size_t count, void* buffer);

// What httpRequest gives back.
struct HttpResult {
  // True when a URL answered with status 200 (and, when asked, a reply of the service's
  // shape): the reply was handed out.
  bool replied = false;
  // The HTTP status of the last response received; -1 when none was, 0 for an empty list.
  int32_t lastStatus = 0;
};

// Tries the URLs in order (see splitUrlEntry for the "url|host" forms).
//   body: the POST fields, or null. *length (when length is given) is the body length in
//     bytes; otherwise the body's length up to its NUL. A length of 0 makes a GET.
//   reply: for a non-empty list set to null at once and, on success, to a new block of
//     reply length + 1 bytes ending in NUL (free it with delete[]); then *length, when
//     given, is the reply length.
//   connectTimeoutMs, totalTimeoutMs: 0 or below for none.
//   checkReply: a status-200 reply must also pass isBase64Reply.
// The last status can be 200 without a reply (one that failed the check, or no memory for
// it): success is `replied`.
[[nodiscard]] HttpResult httpRequest(const std::vector<std::wstring>& urls, const char* body,
                                     uint32_t* length, char** reply, int32_t connectTimeoutMs,
                                     bool checkReply, int32_t totalTimeoutMs);

// What a web-service request hands to its transfer; HttpThread owns and deletes it.
struct HttpThreadParam {
  std::vector<std::wstring> urls;
  std::string body;                 // the enciphered request body
  uint32_t* length = nullptr;       // in: body length; out: reply length (caller's variable)
  char** reply = nullptr;           // receives the reply block (caller's variable)
  HttpResult* result = nullptr;     // receives the outcome (caller's variable)
  int32_t connectTimeoutMs = -1;    // -1 for none
  bool checkReply = true;
  int32_t totalTimeoutMs = 0;       // 0 for none: the request's own choice of a limit
};

// Runs httpRequest with the block's values, frees the block, returns 0; a thread entry's
// form, called on the request's own thread. The caller's length, reply and result are
// filled in when it returns.
DWORD WINAPI HttpThread(LPVOID param);

}  // namespace net
