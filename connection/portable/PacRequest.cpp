/*
 * Handles the PAC server's requests without touching sockets or files. examineRequestHead finds
 * where a head ends while enforcing the line and head caps. parseRequest then reduces the request
 * line to a servable file name or a refusal. The responses are fixed texts, except the 200 header,
 * which carries the file's length.
 */
#include "connection/portable/PacRequest.h"

#include <cctype>

namespace connection {

const char PAC_NOT_FOUND_RESPONSE[] = "HTTP/1.1 404 Not Found \r\nContent-Length: 0 \r\n\r\n";
const char PAC_SERVER_ERROR_RESPONSE[] =
    "HTTP/1.1 500 Internal Server Error \r\nContent-Length: 0 \r\n\r\n";
const char PAC_BAD_REQUEST_RESPONSE[] = "HTTP/1.1 400 Bad Request \r\nContent-Length: 0 \r\n\r\n";
const char PAC_URI_TOO_LONG_RESPONSE[] = "HTTP/1.1 414 URI Too Long \r\nContent-Length: 0 \r\n\r\n";

namespace {

// Compares byte by byte through tolower, so only the size and ASCII case decide.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

bool isServableName(std::string_view name) {
  // A leading '.' rules out "." and ".."; '/', '\\', ':', '%' and '?' fail the character check
  // below.
  if (name.empty() || name.size() > PAC_FILE_NAME_MAX_CHARS || name.front() == '.') return false;
  for (char c : name)
    if (!isNameCharacter(c)) return false;
  // Windows drops trailing dots from file names, so "all.pac." would open "all.pac";
  // such a name is no name the folder holds.
  if (name.back() == '.') return false;
  return !isWindowsDeviceName(name);
}

}  // namespace

PacHead examineRequestHead(std::string_view received) {
  size_t lineStart = 0;
  bool firstLine = true;
  for (;;) {
    const size_t end = received.find('\n', lineStart);
    const size_t lineLength = (end == std::string_view::npos ? received.size() : end) - lineStart;
    const size_t cap = firstLine ? PAC_REQUEST_LINE_MAX_BYTES : PAC_HEADER_LINE_MAX_BYTES;
    // The line's CR does not count against the cap.
    const bool hasCr = end != std::string_view::npos && lineLength > 0 && received[end - 1] == '\r';
    // Example: a 401-byte request line plus its CR is over the 400 cap and gives LINE_TOO_LONG.
    // The check runs before the line end is found, so a long unfinished line fails early.
    if (lineLength - (hasCr ? 1 : 0) > cap)
      return {firstLine ? PacHeadState::LINE_TOO_LONG : PacHeadState::HEADER_TOO_LONG, 0};
    if (end == std::string_view::npos) break;
    // An empty line after the request line ends the head; an empty first line is not taken as the
    // end.
    if (!firstLine && lineLength - (hasCr ? 1 : 0) == 0) {
      // A head can reach its empty line and still be over 1024 bytes in total.
      if (end + 1 > PAC_REQUEST_HEAD_MAX_BYTES) return {PacHeadState::HEADER_TOO_LONG, 0};
      return {PacHeadState::COMPLETE, end + 1};
    }
    firstLine = false;
    lineStart = end + 1;
  }
  // With no empty line yet, keep waiting unless the bytes already reach the head cap.
  return {received.size() < PAC_REQUEST_HEAD_MAX_BYTES ? PacHeadState::INCOMPLETE : PacHeadState::HEADER_TOO_LONG,
          0};
}

PacRequest parseRequest(std::string_view head) {
  size_t lineEnd = head.find('\n');
  std::string_view line = head.substr(0, lineEnd);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t methodEnd = line.find(' ');
  if (methodEnd == std::string_view::npos || methodEnd == 0) return {PacAnswer::BAD_REQUEST, {}};
  const size_t targetEnd = line.find(' ', methodEnd + 1);
  if (targetEnd == std::string_view::npos) return {PacAnswer::BAD_REQUEST, {}};
  const std::string_view version = line.substr(targetEnd + 1);
  // Only the "HTTP/" prefix of the version is checked.
  if (version.substr(0, 5) != "HTTP/") return {PacAnswer::BAD_REQUEST, {}};
  // The method is checked after the line's form, so a malformed line answers 400 even when its
  // method is not GET.
  if (!equalsIgnoringCase(line.substr(0, methodEnd), "GET")) return {PacAnswer::NOT_GET, {}};
  std::string_view target = line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
  // Only the origin form ("/all.pac") names a file; an absolute URL or "*" does not.
  if (target.empty() || target.front() != '/') return {PacAnswer::BAD_REQUEST, {}};
  target.remove_prefix(1);
  if (!isServableName(target)) return {PacAnswer::NOT_FOUND, {}};
  return {PacAnswer::SERVE_FILE, std::string(target)};
}

bool isWindowsDeviceName(std::string_view name) {
  // Only the part before the first dot counts: "nul.pac" has the stem "nul".
  const std::string_view stem = name.substr(0, name.find('.'));
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : kDevices)
    if (equalsIgnoringCase(stem, device)) return true;
  if (stem.size() == 4 && (equalsIgnoringCase(stem.substr(0, 3), "COM") ||
                           equalsIgnoringCase(stem.substr(0, 3), "LPT"))) {
    // COM or LPT followed by a single digit, 0 included, counts as a device.
    return stem[3] >= '0' && stem[3] <= '9';
  }
  return false;
}

std::string pacFileHeader(unsigned long long fileBytes) {
  // Content-Length is the byte count given; the space before each CR LF is part of the fixed text.
  return "HTTP/1.1 200 OK \r\nServer: SmpHTTPSvr \r\nContent-Length: " + std::to_string(fileBytes) +
         " \r\nConnection: close \r\nContent-Type: text/html\r\n\r\n";
}

}  // namespace connection
