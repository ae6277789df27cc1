/*
 * Raw loopback socket helpers for tests. freeLoopbackPort lets the system pick a port and
 * connectLoopback opens a connection. The read functions gather bytes with select and recv under
 * one overall deadline. exchange chains them: it connects, sends the request once and reads until
 * the peer closes or time runs out, while peerClosesWithin throws received bytes away and only
 * watches for the close.
 */
#include "tests/support/LoopbackClient.h"

#include <ws2tcpip.h>

#include <cstdint>

namespace support {

uint16_t freeLoopbackPort() {
  base::WinsockUse winsock;
  base::UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port stays 0 from the zero initialisation, so bind asks the system for a free port, which
  // getsockname reads back; a failed bind yields 0.
  if (bind(s.get(), reinterpret_cast<sockaddr*>(&at), sizeof(at)) != 0) return 0;
  int length = sizeof(at);
  getsockname(s.get(), reinterpret_cast<sockaddr*>(&at), &length);
  return ntohs(at.sin_port);
}

base::UniqueSocket connectLoopback(uint16_t port, const char* address) {
  base::UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = inet_addr(address);
  if (!s || connect(s.get(), reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) return {};
  return s;
}

std::string readAll(SOCKET s, DWORD deadlineMs) { return readAtLeast(s, SIZE_MAX, deadlineMs); }

std::string readAtLeast(SOCKET s, size_t bytes, DWORD deadlineMs) {
  std::string got;
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= deadlineMs) return got;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    // Unsigned tick arithmetic survives the counter's wrap; with deadlineMs 30000 and spent 12345,
    // left is 17655 and select waits 17 s and 655000 us.
    const DWORD left = deadlineMs - spent;
    timeval wait = {static_cast<long>(left / 1000), static_cast<long>((left % 1000) * 1000)};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return got;
    char buffer[4096];
    const int n = recv(s, buffer, sizeof(buffer), 0);
    if (n <= 0) return got;
    got.append(buffer, n);
    if (got.size() >= bytes) return got;
  }
}

std::string exchange(uint16_t port, const std::string& request, DWORD deadlineMs) {
  base::UniqueSocket s = connectLoopback(port);
  if (!s) return "(no connection)";
  send(s.get(), request.data(), static_cast<int>(request.size()), 0);
  return readAll(s.get(), deadlineMs);
}

bool peerClosesWithin(SOCKET s, DWORD deadlineMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < deadlineMs) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    // Polls in 200 ms slices, so the answer can come up to one slice after deadlineMs; bytes that
    // arrive are discarded.
    timeval wait = {0, 200 * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) > 0) {
      char buffer[512];
      if (recv(s, buffer, sizeof(buffer), 0) <= 0) return true;
    }
  }
  return false;
}

}  // namespace support
