#pragma once
// The local service's HTTP/1.1 server: 127.0.0.1 only, one accepting thread and one small
// thread per connection, one request per connection answered with "Connection: close".
// Routes are scripted by path, so tests (and the service protocol built on top) decide
// each outcome: a reply, a closed socket without an answer, a reset, or a stall.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testtools/httpserver/HttpMessage.h"

namespace httpserver {

struct Outcome {
  enum class Kind { Reply, Close, Stall, Reset, Raw };
  Kind kind = Kind::Reply;
  int status = 200;
  std::string body;  // any bytes; for Raw the whole response

  static Outcome reply(int status, std::string body);
  // Reads the request, then closes the socket without answering.
  static Outcome close();
  // Reads the request and never answers; ends when the client leaves or the server stops.
  static Outcome stall();
  // Reads the request, then drops the connection with a reset, as a refusing peer does
  // (a TCP refusal itself happens before any path is known).
  static Outcome reset();
  // Reads the request, sends these bytes as the whole response (head included) and
  // closes: a reply without a length, or one cut short of the length it announces.
  static Outcome raw(std::string response);
};

// Runs on the connection's thread; stop() waits for it, so it must return promptly.
using Handler = std::function<Outcome(const ReceivedRequest&)>;

class HttpServer {
 public:
  HttpServer();
  ~HttpServer();  // stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on 127.0.0.1:port (0 picks a free port); false when it cannot.
  bool start(uint16_t port = 0);
  // Ends every connection (stalled ones included) and the accepting thread; returns
  // within a bounded time.
  void stop();
  uint16_t port() const;
  // "http://127.0.0.1:<port>" + path.
  std::string url(const std::string& path) const;

  // The outcome for a path (the target without its query); unknown paths get 404.
  void setRoute(const std::string& path, Outcome outcome);
  void setHandler(const std::string& path, Handler handler);

  // Every request received in full, in arrival order.
  std::vector<ReceivedRequest> requests() const;
  // Connections accepted so far: with requests(), tells a connection never accepted from a
  // request that never arrived in full.
  size_t accepted() const;
  size_t hits(const std::string& path) const;
  void clearRecord();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A loopback port on which nothing listens (bound once, then released), for a URL
// whose connection is refused.
uint16_t closedLoopbackPort();

}  // namespace httpserver
