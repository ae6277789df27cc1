/*
 * Runs a loopback HTTP service for tests: start binds a listener and launches an accept thread,
 * which hands each accepted socket to its own worker thread running serveConnection. Every request
 * read in full is recorded and routed by exact path to a handler set with setRoute or setHandler,
 * or answered 404. One manual-reset stop event ends the accept loop and every worker's waits, so
 * stop can join them all. The routes, the record, the worker list and the accept count share one
 * lock.
 */
#include "testtools/httpserver/HttpServer.h"

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <list>
#include <system_error>
#include <thread>

#include "testtools/httpserver/Connection.h"
#include "base/Lock.h"
#include "base/SocketOwner.h"

namespace httpserver {

Outcome Outcome::reply(int status, std::string body) {
  Outcome outcome;
  outcome.status = status;
  outcome.body = std::move(body);
  return outcome;
}

Outcome Outcome::close() {
  Outcome outcome;
  outcome.kind = Kind::Close;
  return outcome;
}

Outcome Outcome::stall() {
  Outcome outcome;
  outcome.kind = Kind::Stall;
  return outcome;
}

Outcome Outcome::reset() {
  Outcome outcome;
  outcome.kind = Kind::Reset;
  return outcome;
}

Outcome Outcome::raw(std::string response) {
  Outcome outcome;
  outcome.kind = Kind::Raw;
  outcome.body = std::move(response);
  return outcome;
}

namespace {

// How often the listener is asked even without an accept event: under Wine the event
// can stop coming while connections wait (see docs/design.md).
constexpr DWORD ACCEPT_RECHECK_MS = 100;

// Opens a loopback listener on port (0: a free one); reports the port taken.
SOCKET listenOnLoopback(uint16_t port, uint16_t* bound) {
  // Any early return closes the socket through its owner; release hands it out only on success.
  base::UniqueSocket listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!listener.valid()) return INVALID_SOCKET;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return INVALID_SOCKET;
  // Read back before listen so a request for port 0 reports the port the system chose.
  int length = sizeof address;
  if (getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return INVALID_SOCKET;
  if (listen(listener.get(), SOMAXCONN) != 0) return INVALID_SOCKET;
  *bound = ntohs(address.sin_port);
  return listener.release();
}

}  // namespace

struct HttpServer::Impl {
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  base::WinsockUse winsock;
  base::UniqueSocket listener;
  base::UniqueHandle stopEvent{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  uint16_t port = 0;
  std::thread acceptThread;

  mutable base::CriticalSection lock;  // guards routes, record, workers and acceptedCount
  std::map<std::string, Handler> routes;
  std::vector<ReceivedRequest> record;
  std::list<Worker> workers;
  size_t acceptedCount = 0;

  // The request is recorded even when no route matches. The handler is copied under the lock and
  // called outside it, so a slow handler does not block other connections or the test's queries.
  Outcome take(const ReceivedRequest& request) {
    Handler handler;
    {
      base::ScopedLock hold(lock);
      record.push_back(request);
      auto route = routes.find(request.path);
      if (route != routes.end()) handler = route->second;
    }
    return handler ? handler(request) : Outcome::reply(404, std::string());
  }

  void startWorker(base::UniqueSocket accepted) {
    // Shared by the thread, which sets it on exit, and by the list entry, which lets later calls
    // reap that thread.
    auto done = std::make_shared<std::atomic<bool>>(false);
    base::ScopedLock hold(lock);
    ++acceptedCount;
    // Finished workers are joined and dropped here, so the list grows only with connections still
    // being served.
    for (auto it = workers.begin(); it != workers.end();) {
      if (*it->done) {
        it->thread.join();
        it = workers.erase(it);
      } else {
        ++it;
      }
    }
    // The socket travels inside the thread's function, so it is closed also when the
    // thread cannot be started.
    std::thread thread([this, socket = std::move(accepted), done]() mutable {
      // serveConnection takes ownership of the raw socket and closes it.
      serveConnection(socket.release(), stopEvent.get(),
                      [this](const ReceivedRequest& request) { return take(request); });
      *done = true;
    });
    workers.push_back(Worker{std::move(thread), done});
  }

  void acceptLoop() {
    base::UniqueHandle acceptEvent(WSACreateEvent());
    if (!acceptEvent.get() ||
        WSAEventSelect(listener.get(), acceptEvent.get(), FD_ACCEPT) != 0)
      return;
    HANDLE handles[2] = {stopEvent.get(), acceptEvent.get()};
    // Runs until the server stops.
    for (;;) {
      const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, ACCEPT_RECHECK_MS);
      // Returns on the stop event and on any wait failure; a timeout falls through to try accept
      // anyway.
      if (woke != WAIT_OBJECT_0 + 1 && woke != WAIT_TIMEOUT) return;
      // Reset before draining, so a connection arriving during the drain signals the event again.
      WSAResetEvent(acceptEvent.get());
      // WSAEventSelect made the listener non-blocking, so accept fails once the queue is empty and
      // the inner loop ends.
      for (;;) {
        base::UniqueSocket accepted(accept(listener.get(), nullptr, nullptr));
        if (!accepted.valid()) break;
        try {
          startWorker(std::move(accepted));
        } catch (const std::system_error&) {
          // No thread for this connection: it was closed; keep accepting.
        }
      }
    }
  }
};

HttpServer::HttpServer() : impl_(new Impl) {}

HttpServer::~HttpServer() { stop(); }

bool HttpServer::start(uint16_t port) {
  // A running server is stopped first, so start also restarts, possibly on a new port.
  stop();
  if (!impl_->winsock.started() || !impl_->stopEvent.get()) return false;
  impl_->listener.reset(listenOnLoopback(port, &impl_->port));
  if (!impl_->listener.valid()) return false;
  // Cleared because a previous stop left it set, which would end the new accept loop at once.
  ResetEvent(impl_->stopEvent.get());
  impl_->acceptThread = std::thread([this] { impl_->acceptLoop(); });
  return true;
}

void HttpServer::stop() {
  // Never started or already stopped: nothing to do, which makes the destructor's call harmless.
  if (!impl_->acceptThread.joinable()) return;
  SetEvent(impl_->stopEvent.get());
  impl_->acceptThread.join();
  impl_->listener.reset();
  // Workers are moved out under the lock and joined outside it, since a running worker still needs
  // the lock in take.
  std::list<Impl::Worker> workers;
  {
    base::ScopedLock hold(impl_->lock);
    workers.swap(impl_->workers);
  }
  // Each worker's waits include the stop event, so these joins end promptly.
  for (Impl::Worker& worker : workers) worker.thread.join();
}

// After stop this still reports the last port bound.
uint16_t HttpServer::port() const { return impl_->port; }

std::string HttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

// Every matching request gets a copy of the same outcome.
void HttpServer::setRoute(const std::string& path, Outcome outcome) {
  setHandler(path, [outcome](const ReceivedRequest&) { return outcome; });
}

void HttpServer::setHandler(const std::string& path, Handler handler) {
  base::ScopedLock hold(impl_->lock);
  impl_->routes[path] = std::move(handler);
}

std::vector<ReceivedRequest> HttpServer::requests() const {
  base::ScopedLock hold(impl_->lock);
  return impl_->record;
}

size_t HttpServer::accepted() const {
  base::ScopedLock hold(impl_->lock);
  return impl_->acceptedCount;
}

size_t HttpServer::hits(const std::string& path) const {
  base::ScopedLock hold(impl_->lock);
  size_t count = 0;
  // Compares the path without its query, so /a?x=1 counts toward /a.
  for (const ReceivedRequest& request : impl_->record) count += request.path == path;
  return count;
}

// Routes stay; only the record is emptied.
void HttpServer::clearRecord() {
  base::ScopedLock hold(impl_->lock);
  impl_->record.clear();
}

uint16_t closedLoopbackPort() {
  // The probe closes on return, so nothing listens on the returned port right after; 0 if no port
  // could be bound.
  base::WinsockUse winsock;
  uint16_t port = 0;
  base::UniqueSocket probe(listenOnLoopback(0, &port));
  return probe.valid() ? port : 0;
}

}  // namespace httpserver
