#pragma once
// Measures the round-trip time of a line with four ICMP echoes to its first address.
#include <cstdint>
#include <memory>
#include <string>

namespace core {

struct ServerRecord;

constexpr int ECHO_COUNT = 4;
constexpr uint32_t ECHO_TIMEOUT_MS = 1000;
constexpr uint16_t ECHO_DATA_BYTES = 32;
constexpr unsigned char ECHO_DATA_FILL = 0xAA;

// One open ICMP handle; closed when the channel goes.
class IEchoChannel {
 public:
  virtual ~IEchoChannel() = default;
  // Sends one echo to the IPv4 address (network byte order) and waits up to
  // ECHO_TIMEOUT_MS; true with the round trip in ms when it was answered.
  virtual bool echo(uint32_t address, uint32_t& roundTripMs) = 0;
};

// The network steps of a measurement, kept apart so tests can script the answers.
class IPingNetwork {
 public:
  virtual ~IPingNetwork() = default;
  // The first IPv4 address (network byte order) of a host named in the ANSI code page;
  // false when it does not resolve.
  virtual bool resolve(const std::string& host, uint32_t& address) = 0;
  // An open ICMP handle, or null when none can be opened.
  virtual std::unique_ptr<IEchoChannel> openChannel() = 0;
};

// The system's resolver and ICMP calls (tests give scripted ones through WorkerContext).
IPingNetwork& systemPingNetwork();

// Sets the record's latency: the mean round trip of the answered echoes (each at least
// 1 ms), or 0 when none answered. Leaves the record unchanged when it has no address,
// the host does not resolve or no ICMP handle can be opened.
void pingServer(ServerRecord& record, IPingNetwork& network);

}  // namespace core
