#pragma once
// HTTP/1.1 request heads and reply heads of the local service, in standard C++.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace httpserver {

// A request head larger than this is refused (the client's heads are a few hundred bytes).
constexpr size_t REQUEST_HEAD_MAX_BYTES = 64 * 1024;
// A request body larger than this is refused (the client posts small enciphered texts).
constexpr uint64_t REQUEST_BODY_MAX_BYTES = 16u * 1024 * 1024;

// One request as the service received it.
struct ReceivedRequest {
  std::string method;
  std::string target;                    // as on the request line
  std::string path;                      // the target without its query
  std::vector<std::string> headerLines;  // as received, without CRLF
  std::string body;

  // The header lines named Host (any case), as received: "Host:  x" keeps its blanks.
  std::vector<std::string> hostLines() const;
};

enum class HeadParse { NeedMore, Complete, Bad };

struct RequestHead {
  ReceivedRequest request;  // body still empty
  size_t headBytes = 0;     // bytes up to and including the blank line
  uint64_t contentLength = 0;
  bool expectContinue = false;
};

// Parses the head at the start of received; NeedMore until the blank line has arrived.
HeadParse parseRequestHead(const std::string& received, RequestHead* head);

// "HTTP/1.1 <status> <reason>" with Content-Length and "Connection: close".
std::string buildReplyHead(int status, size_t bodyBytes);

}  // namespace httpserver
