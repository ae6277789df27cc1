#pragma once
// One accepted connection of the local service: read one request, act on its outcome.
#include <winsock2.h>
#include <windows.h>

#include <functional>

#include "testtools/httpserver/HttpMessage.h"

namespace httpserver {

struct Outcome;

// Called once per request read in full: records it and returns what to do.
using RequestSink = std::function<Outcome(const ReceivedRequest&)>;

// Serves one request on the socket (which it owns and closes). Every wait ends when
// stopEvent is set, so the server's shut-down bounds it.
void serveConnection(SOCKET socket, HANDLE stopEvent, const RequestSink& sink);

}  // namespace httpserver
