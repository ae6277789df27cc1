#include "testtools/engine/ProxyFront.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {

// A proxy request head larger than this is refused.
constexpr size_t HTTP_HEAD_MAX_BYTES = 16 * 1024;
const char kRemoteError[] = "ERROR: remote connect to out side error";

// recv may return fewer bytes than asked for, so the loop keeps reading. A closed connection or an
// error returns false. A size of 0 returns true at once, so a zero method count or name length
// reads nothing.
bool recvExact(SOCKET s, void* buffer, int size) {
  char* p = static_cast<char*>(buffer);
  while (size > 0) {
    const int n = recv(s, p, size, 0);
    if (n <= 0) return false;
    p += n;
    size -= n;
  }
  return true;
}

void sendText(SOCKET s, const std::string& text) { send(s, text.data(), static_cast<int>(text.size()), 0); }

void relayOrReport(SOCKET client, const LineServer& line, const std::string& host, uint16_t port,
                   const std::string& initial) {
  if (!relayThroughLine(client, line, host, port, initial)) say(kRemoteError);
}

// "host:port" or "host" with the default port.
bool splitHostPort(const std::string& text, uint16_t defaultPort, std::string& host, uint16_t& port) {
  // The last colon splits, so "host:8080" gives 8080, and text without a colon keeps the whole
  // text as the host. A port of 0, above 65535 or not a number, or an empty host before the colon,
  // is refused.
  const size_t colon = text.rfind(':');
  host = text.substr(0, colon);
  port = defaultPort;
  if (colon != std::string::npos) {
    const long value = std::strtol(text.c_str() + colon + 1, nullptr, 10);
    if (value <= 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
  }
  return !host.empty();
}

}  // namespace

void serveSocks(SOCKET client, const LineServer& line) {
  unsigned char greeting[2];
  unsigned char methods[255];
  // The method list is read only to consume it: 255 bytes hold any count byte. The reply 05 00
  // picks no authentication.
  if (!recvExact(client, greeting, 2) || greeting[0] != 5 || !recvExact(client, methods, greeting[1])) return;
  sendText(client, std::string("\x05\x00", 2));
  unsigned char request[4];
  // The request header is version, command, reserved byte and address type.
  if (!recvExact(client, request, 4) || request[0] != 5) return;
  std::string host;
  // Type 1 is IPv4 and type 3 is a name with a length byte. Any other type is answered with 0x08,
  // address type not supported.
  if (request[3] == 1) {
    unsigned char v4[4];
    if (!recvExact(client, v4, 4)) return;
    host = std::to_string(v4[0]) + "." + std::to_string(v4[1]) + "." + std::to_string(v4[2]) + "." +
           std::to_string(v4[3]);
  } else if (request[3] == 3) {
    unsigned char length = 0;
    // 256 bytes hold any name that a one-byte length can describe.
    char name[256];
    if (!recvExact(client, &length, 1) || !recvExact(client, name, length)) return;
    host.assign(name, length);
  } else {
    sendText(client, std::string("\x05\x08\x00\x01\x00\x00\x00\x00\x00\x00", 10));
    return;
  }
  unsigned char portBytes[2];
  if (!recvExact(client, portBytes, 2)) return;
  // The command is checked only after the whole request has been read. Anything but CONNECT gets
  // 0x07, command not supported.
  if (request[1] != 1) {  // only CONNECT
    sendText(client, std::string("\x05\x07\x00\x01\x00\x00\x00\x00\x00\x00", 10));
    return;
  }
  // Success, with a zeroed bound address, is sent before the relay starts, so a later relay
  // failure reaches only say.
  sendText(client, std::string("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
  // The port is big-endian on the wire.
  relayOrReport(client, line, host, static_cast<uint16_t>((portBytes[0] << 8) | portBytes[1]), "");
}

void serveHttp(SOCKET client, const LineServer& line) {
  std::string head;
  size_t end = std::string::npos;
  char buffer[4096];
  // The size check comes before each recv, so the head can reach HTTP_HEAD_MAX_BYTES plus one
  // buffer before the client is dropped without a reply.
  while ((end = head.find("\r\n\r\n")) == std::string::npos) {
    if (head.size() > HTTP_HEAD_MAX_BYTES) return;
    const int n = recv(client, buffer, sizeof(buffer), 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<size_t>(n));
  }
  // Bytes received after the blank line, such as a body or early tunnel data, are passed to the
  // relay.
  const std::string rest = head.substr(end + 4);
  // The head keeps the last header's CRLF, so the header loop finds an end for every line.
  head.resize(end + 2);
  const size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const size_t a = requestLine.find(' ');
  const size_t b = requestLine.rfind(' ');
  // A request line needs two separate spaces: method, target, version.
  if (a == std::string::npos || b <= a) return sendText(client, "HTTP/1.1 400 Bad Request\r\n\r\n");
  const std::string method = requestLine.substr(0, a);
  const std::string target = requestLine.substr(a + 1, b - a - 1);
  const std::string version = requestLine.substr(b + 1);
  std::string host;
  uint16_t port = 0;
  if (method == "CONNECT") {
    // CONNECT defaults to port 443, and the tunnel carries the leftover bytes unchanged.
    if (!splitHostPort(target, 443, host, port)) return sendText(client, "HTTP/1.1 400 Bad Request\r\n\r\n");
    sendText(client, "HTTP/1.1 200 Connection established\r\n\r\n");
    return relayOrReport(client, line, host, port, rest);
  }
  const std::string scheme = "http://";
  if (target.compare(0, scheme.size(), scheme) != 0) return sendText(client, "HTTP/1.1 400 Bad Request\r\n\r\n");
  const size_t pathStart = target.find('/', scheme.size());
  const std::string authority = target.substr(scheme.size(), pathStart - scheme.size());
  const std::string path = pathStart == std::string::npos ? "/" : target.substr(pathStart);
  if (!splitHostPort(authority, 80, host, port)) return sendText(client, "HTTP/1.1 400 Bad Request\r\n\r\n");
  // The origin server gets the origin form; the proxy's own header stays here.
  std::string forwarded = method + " " + path + " " + version + "\r\n";
  // The loop walks the header lines, dropping Proxy-Connection in any letter case; 17 is the
  // length of "Proxy-Connection:".
  size_t at = lineEnd + 2;
  while (at < head.size()) {
    const size_t next = head.find("\r\n", at);
    const std::string header = head.substr(at, next - at);
    if (_strnicmp(header.c_str(), "Proxy-Connection:", 17) != 0) forwarded += header + "\r\n";
    at = next + 2;
  }
  forwarded += "\r\n";
  // The rewritten head and any leftover bytes go out together as the relay's first data.
  relayOrReport(client, line, host, port, forwarded + rest);
}

}  // namespace engine
