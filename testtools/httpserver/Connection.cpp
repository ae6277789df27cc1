#include "testtools/httpserver/Connection.h"

#include <algorithm>
#include <string>

#include "testtools/httpserver/HttpServer.h"
#include "base/SocketOwner.h"

namespace httpserver {

namespace {

// A client that sends nothing for this long is dropped.
constexpr DWORD REQUEST_IDLE_MS = 10000;
// A client that takes nothing of the reply for this long is dropped.
constexpr DWORD SEND_IDLE_MS = 10000;
constexpr size_t RECV_CHUNK_BYTES = 16 * 1024;
constexpr int SEND_CHUNK_BYTES = 64 * 1024;

enum class Io { Ok, Closed, Stopped };

// A non-blocking socket whose readiness is signalled on an event, waited on together
// with the server's stop event.
class Channel {
 public:
  Channel(SOCKET socket, HANDLE stopEvent) : stop_(stopEvent), socket_(socket) {
    event_.reset(WSACreateEvent());
    // Replaces the accept event the socket inherited from the listener.
    if (event_.get()) WSAEventSelect(socket_.get(), event_.get(), FD_READ | FD_WRITE | FD_CLOSE);
    // The reply head and body go out as two sends; neither may wait for an ACK.
    const BOOL noDelay = TRUE;
    setsockopt(socket_.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof noDelay);
  }
  bool ready() const { return event_.get() != nullptr; }

  Io wait(DWORD timeoutMs) {
    HANDLE handles[2] = {stop_, event_.get()};
    const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, timeoutMs);
    if (woke == WAIT_OBJECT_0) return Io::Stopped;
    if (woke != WAIT_OBJECT_0 + 1) return Io::Closed;
    WSANETWORKEVENTS events;
    WSAEnumNetworkEvents(socket_.get(), event_.get(), &events);  // resets the event
    return Io::Ok;
  }

  // Appends what arrives to received.
  Io receive(std::string* received, DWORD idleMs) {
    char chunk[RECV_CHUNK_BYTES];
    for (;;) {
      const int n = recv(socket_.get(), chunk, sizeof chunk, 0);
      if (n > 0) {
        received->append(chunk, static_cast<size_t>(n));
        return Io::Ok;
      }
      if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) return Io::Closed;
      const Io waited = wait(idleMs);
      if (waited != Io::Ok) return waited;
    }
  }

  Io sendAll(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const int piece = static_cast<int>(std::min<size_t>(bytes.size() - sent, SEND_CHUNK_BYTES));
      const int n = ::send(socket_.get(), bytes.data() + sent, piece, 0);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) return Io::Stopped;
        continue;
      }
      if (WSAGetLastError() != WSAEWOULDBLOCK) return Io::Closed;
      const Io waited = wait(SEND_IDLE_MS);
      if (waited != Io::Ok) return waited;
    }
    return Io::Ok;
  }

  // Holds the connection until the client leaves or the server stops.
  void stall() {
    std::string discarded;
    while (receive(&discarded, INFINITE) == Io::Ok) discarded.clear();
  }

  void finishSending() { shutdown(socket_.get(), SD_SEND); }

  // A linger time of zero makes the close send a reset instead of a graceful end.
  void abort() {
    const linger immediate = {1, 0};
    setsockopt(socket_.get(), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&immediate),
               sizeof immediate);
  }

 private:
  HANDLE stop_;
  base::UniqueHandle event_;    // closed after the socket
  base::UniqueSocket socket_;
};

void reply(Channel& channel, int status, const std::string& body) {
  // Sent apart so a large body is not copied once more.
  if (channel.sendAll(buildReplyHead(status, body.size())) == Io::Ok &&
      channel.sendAll(body) == Io::Ok)
    channel.finishSending();
}

}  // namespace

void serveConnection(SOCKET socket, HANDLE stopEvent, const RequestSink& sink) {
  Channel channel(socket, stopEvent);
  if (!channel.ready()) return;

  std::string received;
  RequestHead head;
  for (;;) {
    const HeadParse parsed = parseRequestHead(received, &head);
    if (parsed == HeadParse::Complete) break;
    if (parsed == HeadParse::Bad) return reply(channel, 400, std::string());
    if (channel.receive(&received, REQUEST_IDLE_MS) != Io::Ok) return;
  }
  if (head.contentLength > REQUEST_BODY_MAX_BYTES) return reply(channel, 413, std::string());
  const size_t bodyBytes = static_cast<size_t>(head.contentLength);
  if (head.expectContinue && received.size() < head.headBytes + bodyBytes &&
      channel.sendAll("HTTP/1.1 100 Continue\r\n\r\n") != Io::Ok)
    return;
  while (received.size() < head.headBytes + bodyBytes) {
    if (channel.receive(&received, REQUEST_IDLE_MS) != Io::Ok) return;
  }
  head.request.body = received.substr(head.headBytes, bodyBytes);

  const Outcome outcome = sink(head.request);
  switch (outcome.kind) {
    case Outcome::Kind::Reply: return reply(channel, outcome.status, outcome.body);
    case Outcome::Kind::Close: return;
    case Outcome::Kind::Stall: return channel.stall();
    case Outcome::Kind::Reset: return channel.abort();
    case Outcome::Kind::Raw:
      if (channel.sendAll(outcome.body) == Io::Ok) channel.finishSending();
      return;
  }
}

}  // namespace httpserver
