#include "connection/PacServer.h"

#include <mswsock.h>

#include <cstring>
#include <string>

#include "base/Files.h"
#include "base/ThreadHandle.h"
#include "connection/portable/PacRequest.h"
#include "core/Logging.h"
#include "core/portable/PathText.h"

namespace connection {

enum class PacIoState {
  RECV,           // a receive of the request head
  SEND,           // a response after which the next request may come
  SEND_AND_CLOSE, // a response after which the connection ends
  TRANSMIT,       // the header and a file; the connection ends afterwards
};

// One accepted connection and its one pending operation. The overlapped record comes
// first: a completion's overlapped pointer is the connection.
struct PacConnection {
  OVERLAPPED overlapped = {};
  base::CriticalSection lock;  // guards socket and closed against the deadline sweep
  SOCKET socket = INVALID_SOCKET;
  bool closed = false;
  PacIoState state = PacIoState::RECV;
  DWORD deadlineStart = 0;  // tick when the current request or response began
  size_t received = 0;
  size_t headBytes = 0;  // of the request being answered; the bytes after it are the next one's
  char data[PAC_REQUEST_HEAD_MAX_BYTES];
  std::string header;  // the 200 header, sent ahead of the file
  TRANSMIT_FILE_BUFFERS buffers = {};
  base::UniqueHandle file;
};

namespace {

// A worker wakes this often to notice a stop that took its quit marker elsewhere.
constexpr DWORD WORKER_WAKE_MS = 1000;
// The pause after a failed accept.
constexpr DWORD ACCEPT_RETRY_PAUSE_MS = 10;

// Closes the socket once; the caller holds the connection's lock.
void closeLocked(PacConnection* c, PacClose how) {
  if (c->closed) return;
  if (how == PacClose::SEND_END_FIRST) shutdown(c->socket, SD_SEND);
  closesocket(c->socket);
  c->closed = true;
}

}  // namespace

CPacServer::CPacServer() = default;

CPacServer::~CPacServer() { stop(); }

bool CPacServer::start(const std::wstring& documentRoot, uint16_t firstPort) {
  if (started_ || !winsock_.started()) return false;
  started_ = true;
  documentRoot_ = documentRoot;
  completionPort_.reset(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0));
  workersEnded_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  listener_.reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!completionPort_ || !workersEnded_ || !listener_) return false;

  // Only this machine's own programs may fetch the scripts.
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  uint16_t candidate = firstPort;
  bool bound = false;
  for (int i = 0; i < PAC_PORT_TRIES && candidate != 0 && !bound; ++i, ++candidate) {
    address.sin_port = htons(candidate);
    bound = bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  if (!bound || listen(listener_.get(), PAC_LISTEN_BACKLOG) != 0) {
    DRELK_LOG_INFO("PAC server: no port to listen on from %u", static_cast<unsigned>(firstPort));
    return false;
  }
  sockaddr_in actual = {};
  int length = sizeof(actual);
  getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&actual), &length);

  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const long wanted = 2 * static_cast<long>(system.dwNumberOfProcessors);
  for (long i = 0; i < wanted; ++i) {
    liveWorkers_.fetch_add(1);
    if (!base::startDetachedThread(WorkerThread, this)) {
      liveWorkers_.fetch_sub(1);
      break;
    }
    ++workerCount_;
  }
  if (workerCount_ == 0) return false;
  running_ = true;
  if (!CreateTimerQueueTimer(&sweepTimer_, nullptr, SweepTimer, this, PAC_SWEEP_INTERVAL_MS,
                             PAC_SWEEP_INTERVAL_MS, WT_EXECUTEINTIMERTHREAD)) {
    sweepTimer_ = nullptr;
  }
  if (sweepTimer_) acceptThread_ = base::startThread(AcceptThread, this);
  if (!acceptThread_) {
    quitting_ = true;
    cleanup();
    return false;
  }
  port_ = ntohs(actual.sin_port);
  DRELK_LOG_INFO("PAC server on 127.0.0.1:%u", static_cast<unsigned>(port_));
  return true;
}

void CPacServer::stop() {
  if (!acceptThread_) return;
  running_ = false;
  wakeAccept();
  if (WaitForSingleObject(acceptThread_.get(), PAC_STOP_WAIT_MS) != WAIT_OBJECT_0) {
    DRELK_LOG_INFO("PAC server: the accept thread did not end in time");
    acceptThread_.release();  // it may still use the server: nothing is freed under it
    return;
  }
  acceptThread_.reset();
}

// The accept thread waits in accept: a connection of the server's own ends that wait.
void CPacServer::wakeAccept() {
  base::UniqueSocket own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!own) return;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port_);
  connect(own.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
}

size_t CPacServer::openConnections() const {
  base::ScopedLock hold(lock_);
  return connections_.size();
}

DWORD WINAPI CPacServer::AcceptThread(LPVOID server) {
  static_cast<CPacServer*>(server)->acceptLoop();
  return 0;
}

void CPacServer::acceptLoop() {
  while (running_) {
    base::UniqueSocket accepted(accept(listener_.get(), nullptr, nullptr));
    if (!running_) break;  // stop()'s own connection, or one that came with it
    if (!accepted) {
      // A listener out of resources fails at once: it is not spun on.
      Sleep(ACCEPT_RETRY_PAUSE_MS);
      continue;
    }
    admit(std::move(accepted));
  }
  quitting_ = true;
  cleanup();
}

void CPacServer::admit(base::UniqueSocket accepted) {
  // The header and the script leave as two sends: neither waits for the peer's ACK.
  BOOL noDelay = TRUE;
  setsockopt(accepted.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));
  if (openConnections() >= PAC_CONNECTIONS_MAX) return;  // closed at once
  auto* c = new (std::nothrow) PacConnection;
  if (!c) return;
  c->socket = accepted.release();
  if (!CreateIoCompletionPort(reinterpret_cast<HANDLE>(c->socket), completionPort_.get(),
                              reinterpret_cast<ULONG_PTR>(c), 0)) {
    closesocket(c->socket);
    delete c;
    return;
  }
  {
    base::ScopedLock hold(lock_);
    connections_.push_back(c);
  }
  if (!postReceive(c, true)) finish(c);
}

VOID CALLBACK CPacServer::SweepTimer(PVOID server, BOOLEAN) {
  static_cast<CPacServer*>(server)->sweepPastDeadline();
}

// Closes the sockets of connections past their deadline; their pending operation then
// completes with an error and its worker frees them.
void CPacServer::sweepPastDeadline() {
  base::ScopedLock hold(lock_);
  for (PacConnection* c : connections_) {
    base::ScopedLock holdConnection(c->lock);
    // The time is read under the connection's lock: a worker that answered meanwhile set a
    // later start, and a time read before it would make the connection look long overdue.
    if (!c->closed && GetTickCount() - c->deadlineStart > PAC_REQUEST_DEADLINE_MS) {
      closeLocked(c, PacClose::SEND_END_FIRST);
    }
  }
}

void CPacServer::cleanup() {
  listener_.reset();
  // Waits for a sweep under way: none runs once connections are freed below.
  if (sweepTimer_) DeleteTimerQueueTimer(nullptr, sweepTimer_, INVALID_HANDLE_VALUE);
  sweepTimer_ = nullptr;
  {
    base::ScopedLock hold(lock_);
    for (PacConnection* c : connections_) {
      base::ScopedLock holdConnection(c->lock);
      closeLocked(c, PacClose::SEND_END_FIRST);
    }
  }
  // One quit marker per worker: a null overlapped record.
  for (long i = 0; i < workerCount_; ++i) PostQueuedCompletionStatus(completionPort_.get(), 0, 0, nullptr);
  if (workerCount_ > 0 && WaitForSingleObject(workersEnded_.get(), PAC_STOP_WAIT_MS) != WAIT_OBJECT_0) {
    DRELK_LOG_INFO("PAC server: workers did not end in time; their connections stay allocated");
    completionPort_.release();
    return;
  }
  // No worker runs any more: completions still queued will never be taken.
  base::ScopedLock hold(lock_);
  for (PacConnection* c : connections_) delete c;
  connections_.clear();
  completionPort_.reset();
}

DWORD WINAPI CPacServer::WorkerThread(LPVOID server) {
  auto* self = static_cast<CPacServer*>(server);
  self->workerLoop();
  // The event is the last thing a worker touches of the server.
  const HANDLE ended = self->workersEnded_.get();
  if (self->liveWorkers_.fetch_sub(1) == 1) SetEvent(ended);
  return 0;
}

void CPacServer::workerLoop() {
  const HANDLE port = completionPort_.get();
  for (;;) {
    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* overlapped = nullptr;
    const BOOL ok = GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, WORKER_WAKE_MS);
    if (!overlapped) {
      // A quit marker, a time-out, or a port that is gone.
      if (quitting_ || (!ok && GetLastError() != WAIT_TIMEOUT)) return;
      continue;
    }
    onCompletion(reinterpret_cast<PacConnection*>(key), ok != FALSE, bytes);
  }
}

void CPacServer::onCompletion(PacConnection* c, bool ok, DWORD bytes) {
  if (!ok) {
    finish(c);
    return;
  }
  switch (c->state) {
    case PacIoState::RECV:
      // Zero bytes from a receive: the peer closed.
      if (bytes == 0) {
        finish(c);
      } else {
        onRequestBytes(c, bytes);
      }
      return;
    case PacIoState::SEND:
      nextRequest(c);
      return;
    case PacIoState::SEND_AND_CLOSE:
      finish(c);
      return;
    case PacIoState::TRANSMIT:
      // Also an empty file: its transmission completes with the header's bytes only.
      c->file.reset();
      finish(c, c->received == c->headBytes ? PacClose::AFTER_WHOLE_ANSWER : PacClose::SEND_END_FIRST);
      return;
  }
}

void CPacServer::onRequestBytes(PacConnection* c, DWORD bytes) {
  c->received += bytes;
  const PacHead head = examineRequestHead(std::string_view(c->data, c->received));
  switch (head.state) {
    case PacHeadState::INCOMPLETE:
      if (!postReceive(c, false)) finish(c);
      return;
    case PacHeadState::LINE_TOO_LONG:
      if (!postSend(c, PAC_URI_TOO_LONG_RESPONSE, true)) finish(c);
      return;
    case PacHeadState::HEADER_TOO_LONG:
      if (!postSend(c, PAC_BAD_REQUEST_RESPONSE, true)) finish(c);
      return;
    case PacHeadState::COMPLETE:
      c->headBytes = head.bytes;
      answerRequest(c);
      return;
  }
}

void CPacServer::answerRequest(PacConnection* c) {
  const PacRequest request = parseRequest(std::string_view(c->data, c->headBytes));
  bool posted = false;
  switch (request.answer) {
    case PacAnswer::SERVE_FILE:
      serveFile(c, request.fileName);
      return;
    case PacAnswer::NOT_FOUND:
      posted = postSend(c, PAC_NOT_FOUND_RESPONSE, false);
      break;
    case PacAnswer::NOT_GET:
      posted = postSend(c, PAC_SERVER_ERROR_RESPONSE, false);
      break;
    case PacAnswer::BAD_REQUEST:
      posted = postSend(c, PAC_BAD_REQUEST_RESPONSE, true);
      break;
  }
  if (!posted) finish(c);
}

void CPacServer::serveFile(PacConnection* c, const std::string& name) {
  const std::wstring path = core::joinPath(documentRoot_, std::wstring(name.begin(), name.end()));
  if (!base::fileExists(path)) {
    if (!postSend(c, PAC_NOT_FOUND_RESPONSE, false)) finish(c);
    return;
  }
  // Sharing delete lets an update rename the folder's files while one is sent.
  c->file.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER size = {};
  if (!c->file || !GetFileSizeEx(c->file.get(), &size)) {
    c->file.reset();
    if (!postSend(c, PAC_SERVER_ERROR_RESPONSE, false)) finish(c);
    return;
  }
  c->header = pacFileHeader(static_cast<unsigned long long>(size.QuadPart));
  c->buffers.Head = c->header.data();
  c->buffers.HeadLength = static_cast<DWORD>(c->header.size());
  bool pending = false;
  {
    base::ScopedLock hold(c->lock);
    if (!c->closed) {
      c->state = PacIoState::TRANSMIT;
      c->deadlineStart = GetTickCount();
      ZeroMemory(&c->overlapped, sizeof(c->overlapped));
      // A transmission that completes at once still queues its completion.
      pending = TransmitFile(c->socket, c->file.get(), 0, PAC_TRANSMIT_CHUNK_BYTES, &c->overlapped,
                             &c->buffers, TF_USE_SYSTEM_THREAD) ||
                WSAGetLastError() == WSA_IO_PENDING;
    }
  }
  if (!pending) {
    // The header may have gone out in part: there is no sound answer left but closing.
    c->file.reset();
    finish(c);
  }
}

// A client may send its next request before the answer to the last one has come (a
// pipelining client, or two requests in one send): the bytes after the answered head
// are the start of the next request, and a whole one is answered without waiting.
void CPacServer::nextRequest(PacConnection* c) {
  const size_t following = c->received - c->headBytes;
  memmove(c->data, c->data + c->headBytes, following);
  c->received = following;
  c->headBytes = 0;
  if (following > 0 && examineRequestHead(std::string_view(c->data, following)).state != PacHeadState::INCOMPLETE) {
    onRequestBytes(c, 0);
  } else if (!postReceive(c, true)) {
    finish(c);
  }
}

bool CPacServer::postReceive(PacConnection* c, bool newRequest) {
  base::ScopedLock hold(c->lock);
  if (c->closed) return false;
  if (newRequest) c->deadlineStart = GetTickCount();
  c->state = PacIoState::RECV;
  WSABUF buffer = {static_cast<ULONG>(sizeof(c->data) - c->received), c->data + c->received};
  DWORD flags = 0;
  ZeroMemory(&c->overlapped, sizeof(c->overlapped));
  return WSARecv(c->socket, &buffer, 1, nullptr, &flags, &c->overlapped, nullptr) == 0 ||
         WSAGetLastError() == WSA_IO_PENDING;
}

bool CPacServer::postSend(PacConnection* c, const char* text, bool thenClose) {
  base::ScopedLock hold(c->lock);
  if (c->closed) return false;
  c->state = thenClose ? PacIoState::SEND_AND_CLOSE : PacIoState::SEND;
  c->deadlineStart = GetTickCount();
  // The texts are constants: they outlive the send.
  WSABUF buffer = {static_cast<ULONG>(strlen(text)), const_cast<char*>(text)};
  ZeroMemory(&c->overlapped, sizeof(c->overlapped));
  return WSASend(c->socket, &buffer, 1, nullptr, 0, &c->overlapped, nullptr) == 0 ||
         WSAGetLastError() == WSA_IO_PENDING;
}

// Ends a connection that has no operation pending: only its own worker (or the accept
// thread before its first operation) gets here, so nothing else can still use it.
void CPacServer::finish(PacConnection* c, PacClose how) {
  {
    base::ScopedLock hold(c->lock);
    closeLocked(c, how);
  }
  {
    base::ScopedLock hold(lock_);
    connections_.remove(c);
  }
  delete c;
}

}  // namespace connection
