#pragma once
// Sockets and Winsock's own start and clean-up, on the one handle owner.
#include <winsock2.h>
#include <windows.h>

#include "base/HandleOwner.h"

namespace base {

struct SocketTraits {
  using Value = SOCKET;
  static Value none() { return INVALID_SOCKET; }
  static bool isValid(Value v) { return v != INVALID_SOCKET; }
  static void close(Value v) { closesocket(v); }
};
using UniqueSocket = ScopedHandle<SocketTraits>;

// WSAStartup and WSACleanup as a pair; Winsock counts them, so owners may nest.
class WinsockUse {
 public:
  WinsockUse() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~WinsockUse() {
    if (started_) WSACleanup();
  }
  WinsockUse(const WinsockUse&) = delete;
  WinsockUse& operator=(const WinsockUse&) = delete;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace base
