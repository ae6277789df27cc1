#pragma once
// The two doors of the stand-in: SOCKS5 on the -l port and an HTTP proxy (CONNECT, and
// plain requests with an absolute URL) on the -w port.
#include <winsock2.h>

#include "testtools/engine/Relay.h"

namespace engine {

// Each runs one accepted connection to its end, closing it.
void serveSocks(SOCKET client, const LineServer& line);
void serveHttp(SOCKET client, const LineServer& line);

}  // namespace engine
