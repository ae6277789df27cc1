#pragma once
// What the local PAC server makes of the bytes a client sent: where the request head
// ends, whether it keeps to the limits, which file of the "pac" folder it names, and the
// response texts. No Windows header.
#include <cstddef>
#include <string>
#include <string_view>

namespace connection {

// One request head must fit the connection's receive area; WinINet's GET of a script
// is a few hundred bytes.
constexpr size_t PAC_REQUEST_HEAD_MAX_BYTES = 1024;
// The request line (method, path, version): a longer one is answered 414.
constexpr size_t PAC_REQUEST_LINE_MAX_BYTES = 400;
// Any other header line: a longer one is answered 400.
constexpr size_t PAC_HEADER_LINE_MAX_BYTES = 400;
// The file name the path names (the folder holds short script names).
constexpr size_t PAC_FILE_NAME_MAX_CHARS = 64;

enum class PacHeadState {
  INCOMPLETE,      // no blank line yet, within the limits: wait for more bytes
  COMPLETE,        // a whole head within the limits
  LINE_TOO_LONG,   // the request line is over its cap: 414
  HEADER_TOO_LONG, // a header line, or the whole head, is over its cap: 400
};

struct PacHead {
  PacHeadState state;
  size_t bytes;  // COMPLETE: the head's length, its empty line included; what follows is the next request
};

// Looks at the bytes received so far on a connection. A head ends at the first empty
// line (CR LF CR LF, or LF LF from a lax client).
PacHead examineRequestHead(std::string_view received);

enum class PacAnswer {
  SERVE_FILE,   // fileName names a script of the folder
  NOT_FOUND,    // 404: a path that names no file the server may serve
  NOT_GET,      // 500: another method
  BAD_REQUEST,  // 400: no request line of the form "METHOD /path HTTP/x"
};

struct PacRequest {
  PacAnswer answer;
  std::string fileName;  // set for SERVE_FILE
};

// Decides what a complete head asks for. The method is compared ignoring case, as
// clients were served before. Only a plain name directly inside the folder is served
// (letters, digits, "-", "_", "." not first, no device name of Windows): "..", encoded
// dots, separators, queries, absolute URLs and drive or stream names never resolve to a
// file outside it.
PacRequest parseRequest(std::string_view head);

// True for names Windows takes as devices ("CON", "nul.pac", "COM1.txt"...).
bool isWindowsDeviceName(std::string_view name);

// The response texts, byte for byte as clients have always received them.
std::string pacFileHeader(unsigned long long fileBytes);
extern const char PAC_NOT_FOUND_RESPONSE[];
extern const char PAC_SERVER_ERROR_RESPONSE[];
extern const char PAC_BAD_REQUEST_RESPONSE[];
extern const char PAC_URI_TOO_LONG_RESPONSE[];

}  // namespace connection
