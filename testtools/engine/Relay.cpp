/*
 * Carries one proxied connection through a shadowsocks-style server: relayThroughLine picks a
 * reachable host from the line's list in rotation, then sends a random salt followed by the sealed
 * target address header and the client's first bytes. It then loops on select, sealing what the
 * local client sends and opening what the server returns once the server's own salt has arrived.
 * The rotation counter is shared by every connection in the process. say writes timestamped lines
 * to the standard output handle.
 */
#include "testtools/engine/Relay.h"

#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>

#include "base/SocketOwner.h"

namespace engine {

namespace {

// How much one read takes from either side.
constexpr int RELAY_READ_BYTES = 16 * 1024;
// A connection with no traffic either way for this long is ended.
constexpr long RELAY_IDLE_SECONDS = 300;

// Shared across connections and threads, so each new connection starts one host further along the
// list; the modulo makes wrap-around harmless.
std::atomic<unsigned> g_nextHost{0};

// Loops because send may take only part of the buffer; returns false on the first error or
// zero-byte send, with some bytes possibly already gone.
bool sendAll(SOCKET s, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Resolves IPv4 only and tries only the first address returned; an empty socket means resolution,
// socket creation or connect failed.
base::UniqueSocket connectTo(const std::string& host, uint16_t port) {
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return {};
  base::UniqueSocket s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  const bool ok = s && connect(s.get(), found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0;
  freeaddrinfo(found);
  return ok ? std::move(s) : base::UniqueSocket();
}

// Builds the address block that leads the first sealed chunk: type 1 and four address bytes for a
// dotted IPv4 host, otherwise type 3, a length byte and the name, then the port high byte first.
// For port 443 the last two bytes are 0x01 and 0xBB.
std::string addressHeader(const std::string& host, uint16_t port) {
  std::string header;
  in_addr v4 = {};
  v4.s_addr = inet_addr(host.c_str());
  // inet_addr returns INADDR_NONE both for names and for the broadcast address, so that one
  // literal is told apart by its text.
  if (v4.s_addr != INADDR_NONE || host == "255.255.255.255") {
    header.push_back(1);
    header.append(reinterpret_cast<const char*>(&v4.s_addr), 4);
  } else {
    header.push_back(3);
    header.push_back(static_cast<char>(host.size()));
    header += host;
  }
  header.push_back(static_cast<char>(port >> 8));
  header.push_back(static_cast<char>(port & 0xFF));
  return header;
}

}  // namespace

void say(const std::string& text) {
  static HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  SYSTEMTIME now;
  GetLocalTime(&now);
  char stamp[40];
  // The stamp has a blank on each side, so a line reads " YYYY-MM-DD hh:mm:ss text".
  wsprintfA(stamp, " %04d-%02d-%02d %02d:%02d:%02d ", now.wYear, now.wMonth, now.wDay, now.wHour,
            now.wMinute, now.wSecond);
  const std::string line = stamp + text + "\n";
  DWORD written = 0;
  WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

bool relayThroughLine(SOCKET local, const LineServer& line, const std::string& targetHost,
                      uint16_t targetPort, const std::string& initial) {
  base::UniqueSocket remote;
  // Tries each host at most once, starting where the shared counter points: with three hosts and
  // the counter at 4 the order is index 1, 2, 0.
  for (size_t tried = 0; tried < line.hosts.size() && !remote; ++tried) {
    const std::string& host = line.hosts[g_nextHost++ % line.hosts.size()];
    remote = connectTo(host, line.port);
  }
  if (!remote) return false;

  // The salt is as long as the method's key; seal is handed the string that already holds it, so
  // salt and first chunk leave in one send.
  const size_t saltBytes = line.method->keyBytes;
  std::string toServer(saltBytes, '\0');
  randomBytes(reinterpret_cast<uint8_t*>(&toServer[0]), saltBytes);
  AeadStream sealer(*line.method, line.masterKey, reinterpret_cast<const uint8_t*>(toServer.data()));
  const std::string first = addressHeader(targetHost, targetPort) + initial;
  sealer.seal(reinterpret_cast<const uint8_t*>(first.data()), first.size(), toServer);
  // From here on every failure returns true: a server was reached, so the caller must not report
  // it as unreachable.
  if (!sendAll(remote.get(), toServer)) return true;

  std::unique_ptr<AeadStream> opener;
  std::string fromServer;
  char buffer[RELAY_READ_BYTES];
  for (;;) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(local, &readable);
    FD_SET(remote.get(), &readable);
    timeval idle = {RELAY_IDLE_SECONDS, 0};
    // The timeout restarts on every pass, so it measures silence in both directions; Winsock
    // ignores the first argument of select.
    if (select(0, &readable, nullptr, nullptr, &idle) <= 0) return true;
    if (FD_ISSET(local, &readable)) {
      const int n = recv(local, buffer, sizeof(buffer), 0);
      if (n <= 0) return true;
      std::string sealed;
      sealer.seal(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n), sealed);
      if (!sendAll(remote.get(), sealed)) return true;
    }
    if (FD_ISSET(remote.get(), &readable)) {
      const int n = recv(remote.get(), buffer, sizeof(buffer), 0);
      if (n <= 0) return true;
      fromServer.append(buffer, static_cast<size_t>(n));
      // The server's salt may arrive split over several reads; bytes pile up in fromServer until a
      // whole salt is there to key the opener.
      if (!opener) {
        if (fromServer.size() < saltBytes) continue;
        opener.reset(new AeadStream(*line.method, line.masterKey,
                                    reinterpret_cast<const uint8_t*>(fromServer.data())));
        fromServer.erase(0, saltBytes);
      }
      std::string plain;
      if (!opener->open(fromServer, plain)) {
        say("ERROR: the server's data does not authenticate");
        return true;
      }
      if (!plain.empty() && !sendAll(local, plain)) return true;
    }
  }
}

}  // namespace engine
