// The PAC server's reading of request heads and paths, as a table of request shapes.
#include <gtest/gtest.h>

#include "connection/portable/PacRequest.h"

using namespace connection;

// Each case is judged by its state alone, and lengths are built from the header's caps rather than
// fixed numbers.
TEST(PacRequest, HeadStatesByShapeAndLength) {
  // "GET /" plus MAX-14 bytes plus " HTTP/1.1" is exactly the cap (5 + MAX-14 + 9) and still
  // COMPLETE. "GET /" plus this longPath runs past it, with or without a line end.
  const std::string longPath(PAC_REQUEST_LINE_MAX_BYTES, 'a');
  // "X: " in front of this makes the header line three bytes over its cap.
  const std::string longHeader(PAC_HEADER_LINE_MAX_BYTES, 'h');
  struct Case {
    const char* name;
    std::string bytes;
    // The last case has no single line over a cap, yet it reports HEADER_TOO_LONG from the head's
    // total size.
    PacHeadState state;
  } cases[] = {
      {"whole head", "GET /all.pac HTTP/1.1\r\nHost: x\r\n\r\n", PacHeadState::COMPLETE},
      {"bare line feeds", "GET /all.pac HTTP/1.1\nHost: x\n\n", PacHeadState::COMPLETE},
      {"no blank line yet", "GET /all.pac HTTP/1.1\r\nHost: x\r\n", PacHeadState::INCOMPLETE},
      {"no line end at all", "GET /all.pac HTTP/1.1", PacHeadState::INCOMPLETE},
      {"request line at its cap", "GET /" + std::string(PAC_REQUEST_LINE_MAX_BYTES - 14, 'a') +
                                      " HTTP/1.1\r\n\r\n", PacHeadState::COMPLETE},
      {"request line over its cap", "GET /" + longPath + " HTTP/1.1\r\n\r\n", PacHeadState::LINE_TOO_LONG},
      {"unended request line over its cap", "GET /" + longPath, PacHeadState::LINE_TOO_LONG},
      {"header line over its cap", "GET / HTTP/1.1\r\nX: " + longHeader + "\r\n\r\n",
       PacHeadState::HEADER_TOO_LONG},
      {"head over the receive area", "GET / HTTP/1.1\r\n" + std::string(9, 'x').append(
                                         std::string(200, 'y')) + "\r\n" + std::string(300, 'z') +
                                         "\r\n" + std::string(300, 'z') + "\r\n" + std::string(300, 'z') +
                                         "\r\n", PacHeadState::HEADER_TOO_LONG},
  };
  for (const Case& c : cases) EXPECT_EQ(examineRequestHead(c.bytes).state, c.state) << c.name;
}

TEST(PacRequest, AWholeHeadEndsAtItsEmptyLineAndTheNextRequestFollows) {
  const std::string first = "GET /missing.pac HTTP/1.1\r\nHost: x\r\n\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    // headBytes counts through the blank line that ends the head, and whatever follows belongs to
    // the next request. With bare line feeds, "GET / HTTP/1.1" is 14 bytes and the two line feeds
    // make it 16.
    size_t headBytes;
  } cases[] = {
      {"one head", first, first.size()},
      {"a whole second request after it", first + "GET /all.pac HTTP/1.1\r\n\r\n", first.size()},
      {"the start of a second request", first + "GET /al", first.size()},
      {"bare line feeds", "GET / HTTP/1.1\n\nGET / HTTP/1.1\n\n", 16},
  };
  for (const Case& c : cases) {
    const PacHead head = examineRequestHead(c.bytes);
    EXPECT_EQ(head.state, PacHeadState::COMPLETE) << c.name;
    EXPECT_EQ(head.bytes, c.headBytes) << c.name;
  }
}

// The method is GET in any letter case, but not as a prefix of a longer word, and the path must be
// one plain name. Climbs, encoded dots or backslashes, subfolders, drives, UNC forms, stream
// suffixes, queries, leading or trailing dots, an empty name and device names give NOT_FOUND. An
// absolute URI, "*", a missing or non-HTTP version and an empty method give BAD_REQUEST.
TEST(PacRequest, OnlyPlainNamesInsideTheFolderAreServed) {
  struct Case {
    const char* line;
    PacAnswer answer;
    // fileName is set only for SERVE_FILE and keeps the letter case as sent.
    const char* file;
  } cases[] = {
      {"GET /all.pac HTTP/1.1", PacAnswer::SERVE_FILE, "all.pac"},
      {"get /part.pac HTTP/1.0", PacAnswer::SERVE_FILE, "part.pac"},
      {"GET /PART-2_x.pac HTTP/1.1", PacAnswer::SERVE_FILE, "PART-2_x.pac"},
      {"POST /all.pac HTTP/1.1", PacAnswer::NOT_GET, ""},
      {"GETX /all.pac HTTP/1.1", PacAnswer::NOT_GET, ""},
      {"GET /../secret.txt HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /.. HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /%2e%2e/secret.txt HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /%2E%2E%5Csecret.txt HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /..\\secret.txt HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /sub/all.pac HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /C:/windows/win.ini HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET //host/share/x HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /all.pac::$DATA HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /all.pac?v=2 HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /all.pac. HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /.hidden HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET / HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /CON HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /nul.pac HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET /com1.txt HTTP/1.1", PacAnswer::NOT_FOUND, ""},
      {"GET http://127.0.0.1/all.pac HTTP/1.1", PacAnswer::BAD_REQUEST, ""},
      {"GET * HTTP/1.1", PacAnswer::BAD_REQUEST, ""},
      {"GET /all.pac", PacAnswer::BAD_REQUEST, ""},
      {"GET /all.pac SPDY/3", PacAnswer::BAD_REQUEST, ""},
      {" /all.pac HTTP/1.1", PacAnswer::BAD_REQUEST, ""},
  };
  for (const auto& c : cases) {
    // Each line is completed with a Host header and the ending blank line, so parseRequest sees a
    // whole head.
    const PacRequest r = parseRequest(std::string(c.line) + "\r\nHost: x\r\n\r\n");
    EXPECT_EQ(r.answer, c.answer) << c.line;
    EXPECT_EQ(r.fileName, c.file) << c.line;
  }
}

TEST(PacRequest, ResponseTextsAsClientsReceiveThem) {
  // Compared byte for byte: every line but Content-Type has a space before its CRLF, and
  // Content-Length carries the argument, here 1234.
  EXPECT_EQ(pacFileHeader(1234),
            "HTTP/1.1 200 OK \r\nServer: SmpHTTPSvr \r\nContent-Length: 1234 \r\nConnection: close \r\n"
            "Content-Type: text/html\r\n\r\n");
  // The 404 and 500 answers are fixed constants, not built per request, and each declares an empty
  // body.
  EXPECT_STREQ(PAC_NOT_FOUND_RESPONSE, "HTTP/1.1 404 Not Found \r\nContent-Length: 0 \r\n\r\n");
  EXPECT_STREQ(PAC_SERVER_ERROR_RESPONSE,
               "HTTP/1.1 500 Internal Server Error \r\nContent-Length: 0 \r\n\r\n");
}
