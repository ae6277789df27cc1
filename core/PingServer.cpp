/*
 * Measures a line's latency: pingServer resolves the first entry's host through an IPingNetwork,
 * opens one echo channel, sends ECHO_COUNT echoes and lets EchoTally turn the answered round trips
 * into the record's latency. The system network resolves through Winsock and wraps IcmpCreateFile
 * handles in a channel that closes its handle when destroyed.
 */
#include "core/PingServer.h"

// winsock2.h goes before windows.h.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <cstring>
#include <utility>

#include "core/portable/EchoTally.h"
#include "base/CodePage.h"
#include "base/SocketOwner.h"
#include "core/portable/ServerRecord.h"

namespace core {

namespace {

// An echo reply, the echoed data and room for an ICMP error message, as IcmpSendEcho
// requires of its reply buffer.
constexpr DWORD ICMP_ERROR_ROOM_BYTES = 8;
constexpr DWORD ECHO_REPLY_BUFFER_BYTES = sizeof(ICMP_ECHO_REPLY) + ECHO_DATA_BYTES + ICMP_ERROR_ROOM_BYTES;

// ICMP handles of IcmpCreateFile, which answers INVALID_HANDLE_VALUE on failure.
struct IcmpHandleTraits {
  using Value = HANDLE;
  static Value none() { return INVALID_HANDLE_VALUE; }
  // Null and INVALID_HANDLE_VALUE both count as no handle.
  static bool isValid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void close(Value v) { IcmpCloseHandle(v); }
};
using UniqueIcmpHandle = base::ScopedHandle<IcmpHandleTraits>;

class SystemEchoChannel : public IEchoChannel {
 public:
  explicit SystemEchoChannel(UniqueIcmpHandle icmp) : icmp_(std::move(icmp)) {}

  bool echo(uint32_t address, uint32_t& roundTripMs) override {
    unsigned char data[ECHO_DATA_BYTES];
    memset(data, ECHO_DATA_FILL, sizeof data);
    alignas(ICMP_ECHO_REPLY) unsigned char reply[ECHO_REPLY_BUFFER_BYTES];
    const DWORD replies =
        IcmpSendEcho(icmp_.get(), address, data, sizeof data, nullptr, reply, sizeof reply, ECHO_TIMEOUT_MS);
    const auto* answer = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply);
    // The reply is read only when at least one arrived, and a reply whose Status is not
    // IP_SUCCESS, such as an unreachable report, counts as unanswered.
    if (replies == 0 || answer->Status != IP_SUCCESS) return false;
    roundTripMs = answer->RoundTripTime;
    return true;
  }

 private:
  UniqueIcmpHandle icmp_;
};

class SystemPingNetwork : public IPingNetwork {
 public:
  bool resolve(const std::string& host, uint32_t& address) override {
    base::WinsockUse winsock;
    if (!winsock.started() || host.empty()) return false;
    // A dotted IPv4 text is taken as it is, with no name lookup; inet_addr already returns network
    // byte order.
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
    UniqueIcmpHandle icmp(IcmpCreateFile());
    if (!icmp) return nullptr;
    return std::make_unique<SystemEchoChannel>(std::move(icmp));
  }
};

}  // namespace

IPingNetwork& systemPingNetwork() {
  // One instance for the process, created on first use; the class has no fields, so every caller
  // shares the same one.
  static SystemPingNetwork network;
  return network;
}

void pingServer(ServerRecord& record, IPingNetwork& network) {
  if (record.entries.empty()) return;
  // Only the first entry's host is measured, converted because the resolver takes narrow text.
  const std::string host = base::utf16ToAnsi(record.entries[0].host);
  uint32_t address = 0;
  if (!network.resolve(host, address)) return;
  std::unique_ptr<IEchoChannel> channel = network.openChannel();
  if (!channel) return;
  EchoTally tally;
  for (int i = 0; i < ECHO_COUNT; ++i) {
    uint32_t roundTripMs = 0;
    if (channel->echo(address, roundTripMs)) tally.answered(roundTripMs);
  }
  // Answers of 20 and 30 ms with two echoes lost give 25; four lost echoes give 0.
  record.latency = tally.latency();
}

}  // namespace core
