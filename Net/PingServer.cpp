/*
 * Measures a server's latency by ICMP echo. pingServer converts the first entry's host to ANSI,
 * resolves it through an IPingNetwork, opens an echo channel and sends ECHO_COUNT echoes. Each
 * answered round trip goes into an EchoTally, whose latency is written to the record. The network
 * used is the one given to setPingNetwork, or the system network when none is set. The system
 * network starts Winsock for each lookup and wraps an ICMP handle that the channel closes. Any
 * failure before the echoes returns early and leaves the record's latency untouched.
 */
#include "Net/PingServer.h"

// winsock2.h goes before windows.h.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <atomic>
#include <cstring>

#include "Net/portable/EchoTally.h"
#include "core/ServerRecord.h"

namespace {

// An echo reply, the echoed data and room for an ICMP error message, as IcmpSendEcho
// requires of its reply buffer.
constexpr DWORD ICMP_ERROR_ROOM_BYTES = 8;
constexpr DWORD ECHO_REPLY_BUFFER_BYTES = sizeof(ICMP_ECHO_REPLY) + ECHO_DATA_BYTES + ICMP_ERROR_ROOM_BYTES;
// A host name of the record's field in the ANSI code page, double-byte at worst.
constexpr int HOST_ANSI_MAX_BYTES = 2 * static_cast<int>(sizeof(ServerEntry::host) / sizeof(wchar_t)) + 1;

class WinsockSession {
 public:
  // started_ records whether WSAStartup succeeded, so that only a started session calls
  // WSACleanup.
  WinsockSession() : started_(WSAStartup(MAKEWORD(2, 2), &data_) == 0) {}
  ~WinsockSession() {
    if (started_) WSACleanup();
  }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;
  bool started() const { return started_; }

 private:
  WSADATA data_;
  bool started_;
};

class SystemEchoChannel : public IEchoChannel {
 public:
  explicit SystemEchoChannel(HANDLE icmp) : icmp_(icmp) {}
  ~SystemEchoChannel() override { IcmpCloseHandle(icmp_); }

  bool echo(uint32_t address, uint32_t& roundTripMs) override {
    unsigned char data[ECHO_DATA_BYTES];
    memset(data, ECHO_DATA_FILL, sizeof data);
    alignas(ICMP_ECHO_REPLY) unsigned char reply[ECHO_REPLY_BUFFER_BYTES];
    const DWORD replies =
        IcmpSendEcho(icmp_, address, data, sizeof data, nullptr, reply, sizeof reply, ECHO_TIMEOUT_MS);
    const auto* answer = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply);
    // No reply, or a reply whose status is not success (such as a time-out or an unreachable
    // report), counts as unanswered.
    if (replies == 0 || answer->Status != IP_SUCCESS) return false;
    roundTripMs = answer->RoundTripTime;
    return true;
  }

 private:
  HANDLE icmp_;
};

class SystemPingNetwork : public IPingNetwork {
 public:
  bool resolve(const std::string& host, uint32_t& address) override {
    WinsockSession winsock;
    if (!winsock.started() || host.empty()) return false;
    // A dotted address needs no lookup; inet_addr gives it in network byte order, the form
    // IcmpSendEcho takes.
    const unsigned long dotted = inet_addr(host.c_str());
    if (dotted != INADDR_NONE) {
      address = dotted;
      return true;
    }
    // gethostbyname keeps its answer per thread, so parallel pings do not share it.
    const hostent* found = gethostbyname(host.c_str());
    if (!found || found->h_addrtype != AF_INET || !found->h_addr_list || !found->h_addr_list[0]) return false;
    memcpy(&address, found->h_addr_list[0], sizeof address);
    return true;
  }

  std::unique_ptr<IEchoChannel> openChannel() override {
    HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<SystemEchoChannel>(icmp);
  }
};

// Null until a network is set; setting it back to null returns pingServer to the system network.
std::atomic<IPingNetwork*> g_pingNetwork{nullptr};

}  // namespace

IPingNetwork& systemPingNetwork() {
  static SystemPingNetwork network;
  return network;
}

void setPingNetwork(IPingNetwork* network) { g_pingNetwork.store(network); }

void pingServer(ServerRecord& record) {
  IPingNetwork* network = g_pingNetwork.load();
  pingServer(record, network ? *network : systemPingNetwork());
}

void pingServer(ServerRecord& record, IPingNetwork& network) {
  if (record.entries.empty()) return;
  char host[HOST_ANSI_MAX_BYTES] = {};
  // The host field is read as NUL-terminated wide text (length -1). A failed conversion, or one
  // too long for the buffer, ends the ping.
  if (WideCharToMultiByte(CP_ACP, 0, record.entries[0].host, -1, host, sizeof host, nullptr, nullptr) == 0)
    return;
  uint32_t address = 0;
  if (!network.resolve(host, address)) return;
  std::unique_ptr<IEchoChannel> channel = network.openChannel();
  if (!channel) return;
  EchoTally tally;
  for (int i = 0; i < ECHO_COUNT; ++i) {
    uint32_t roundTripMs = 0;
    if (channel->echo(address, roundTripMs)) tally.answered(roundTripMs);
  }
  record.latency = tally.latency();
}
