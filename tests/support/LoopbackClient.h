#pragma once
// A raw TCP client of the tests: sends bytes as they stand and reads what comes back
// until the server closes or the wait runs out; and free loopback ports for servers.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "base/SocketOwner.h"

namespace support {

// A reply that has not come by then will not come.
constexpr DWORD LOOPBACK_READ_DEADLINE_MS = 30000;

// A free port on 127.0.0.1 (bound once, then released).
uint16_t freeLoopbackPort();

// Connected to address:port, or none.
base::UniqueSocket connectLoopback(uint16_t port, const char* address = "127.0.0.1");

// Sends the request and reads until the peer closes or deadlineMs passes.
std::string readAll(SOCKET s, DWORD deadlineMs = LOOPBACK_READ_DEADLINE_MS);
// Reads until at least `bytes` came, the peer closed, or the deadline passed.
std::string readAtLeast(SOCKET s, size_t bytes, DWORD deadlineMs = LOOPBACK_READ_DEADLINE_MS);
std::string exchange(uint16_t port, const std::string& request,
                     DWORD deadlineMs = LOOPBACK_READ_DEADLINE_MS);

// True when the peer closed the connection (a read ends with 0 or a reset) within deadlineMs.
bool peerClosesWithin(SOCKET s, DWORD deadlineMs);

}  // namespace support
