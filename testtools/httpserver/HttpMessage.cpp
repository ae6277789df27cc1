/*
 * Parses HTTP request heads from a byte buffer and formats reply heads. parseRequestHead is called
 * on a growing buffer until it finds the blank line, then splits the head into lines, checks the
 * request line and reads the Content-Length, Transfer-Encoding and Expect headers. The
 * case-insensitive name match in nameIs is shared with hostLines.
 */
#include "testtools/httpserver/HttpMessage.h"

#include <cctype>
#include <cstdio>

namespace httpserver {

namespace {

// Matches only when the text before the first colon equals name ignoring case, so "Host :" with a
// blank before the colon does not match.
bool nameIs(const std::string& line, const char* name) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  size_t i = 0;
  for (; name[i] && i < colon; ++i) {
    const int a = tolower(static_cast<unsigned char>(line[i]));
    if (a != tolower(static_cast<unsigned char>(name[i]))) return false;
  }
  return !name[i] && i == colon;
}

std::string valueOf(const std::string& line) {
  // Blanks and tabs are trimmed on both sides; a value of only blanks gives an empty string.
  const size_t start = line.find_first_not_of(" \t", line.find(':') + 1);
  if (start == std::string::npos) return std::string();
  const size_t end = line.find_last_not_of(" \t");
  return line.substr(start, end + 1 - start);
}

bool parseLength(const std::string& text, uint64_t* value) {
  // Nineteen digits stay below 2^64, so the running product cannot overflow.
  if (text.empty() || text.size() > 19) return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  *value = n;
  return true;
}

const char* reasonOf(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 413: return "Content Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

std::vector<std::string> ReceivedRequest::hostLines() const {
  std::vector<std::string> lines;
  for (const std::string& line : headerLines) {
    if (nameIs(line, "Host")) lines.push_back(line);
  }
  return lines;
}

HeadParse parseRequestHead(const std::string& received, RequestHead* head) {
  const size_t end = received.find("\r\n\r\n");
  if (end == std::string::npos) {
    // Without a blank line yet, a buffer already over the limit can never become a valid head.
    return received.size() > REQUEST_HEAD_MAX_BYTES ? HeadParse::Bad : HeadParse::NeedMore;
  }
  if (end + 4 > REQUEST_HEAD_MAX_BYTES) return HeadParse::Bad;
  *head = RequestHead();
  head->headBytes = end + 4;

  std::vector<std::string> lines;
  // Stops after the line that ends at the blank line, so the empty line itself is not kept; for
  // "GET / HTTP/1.1\r\nHost: a\r\n\r\n" lines holds two entries.
  for (size_t pos = 0; pos <= end;) {
    const size_t next = received.find("\r\n", pos);
    lines.push_back(received.substr(pos, next - pos));
    pos = next + 2;
  }
  const std::string& requestLine = lines.front();
  const size_t sp1 = requestLine.find(' ');
  const size_t sp2 = requestLine.find(' ', sp1 == std::string::npos ? sp1 : sp1 + 1);
  // Requires two blanks with a nonempty target between them; with no first blank the npos start
  // makes the second find return npos as well.
  if (sp1 == std::string::npos || sp2 == std::string::npos || sp2 == sp1 + 1) return HeadParse::Bad;
  // The version must be exactly the rest of the line, with nothing after it.
  if (requestLine.compare(sp2 + 1, std::string::npos, "HTTP/1.1") != 0 &&
      requestLine.compare(sp2 + 1, std::string::npos, "HTTP/1.0") != 0)
    return HeadParse::Bad;

  ReceivedRequest& request = head->request;
  request.method = requestLine.substr(0, sp1);
  request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  request.path = request.target.substr(0, request.target.find('?'));
  bool haveLength = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find(':') == std::string::npos) return HeadParse::Bad;
    request.headerLines.push_back(line);
    if (nameIs(line, "Content-Length")) {
      uint64_t value = 0;
      if (!parseLength(valueOf(line), &value)) return HeadParse::Bad;
      // Repeated Content-Length headers are accepted only when they agree.
      if (haveLength && value != head->contentLength) return HeadParse::Bad;
      head->contentLength = value;
      haveLength = true;
    } else if (nameIs(line, "Transfer-Encoding")) {
      return HeadParse::Bad;  // only Content-Length bodies are served
    } else if (nameIs(line, "Expect")) {
      std::string value = valueOf(line);
      for (char& c : value) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      // A later Expect header overrides an earlier one.
      head->expectContinue = value == "100-continue";
    }
  }
  return HeadParse::Complete;
}

std::string buildReplyHead(int status, size_t bodyBytes) {
  // The longest reason, an eleven-character status and a twenty-digit length still total well
  // under 160 bytes.
  char head[160];
  snprintf(head, sizeof head,
           "HTTP/1.1 %d %s\r\nContent-Length: %zu\r\nContent-Type: application/octet-stream\r\n"
           "Connection: close\r\n\r\n",
           status, reasonOf(status), bodyBytes);
  return head;
}

}  // namespace httpserver
