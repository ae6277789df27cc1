#pragma once
// A ping network whose answers each test scripts per host, recording when each
// measurement started and ended and how many ran at once.
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/PingServer.h"
#include "base/Lock.h"

constexpr int NO_ANSWER = -1;

struct HostScript {
  bool resolves = true;
  bool opens = true;        // an ICMP handle can be opened
  std::vector<int> answers; // per echo: the round trip in ms, or NO_ANSWER; none beyond
  DWORD echoMs = 0;         // each echo takes this long
  HANDLE gate = nullptr;    // when set, each echo first waits for this event
};

struct PingTrace {
  std::string host;
  double startMs;  // clockMs() at the resolve
  double endMs;    // when the measurement gave up or its handle closed; 0 while it runs
};

class ScriptedPingNetwork : public core::IPingNetwork {
 public:
  void script(const std::string& host, const HostScript& script);
  // Runs on the ping's thread as each measurement starts.
  std::function<void(const std::string& host)> onStart;

  bool resolve(const std::string& host, uint32_t& address) override;
  std::unique_ptr<core::IEchoChannel> openChannel() override;

  std::vector<PingTrace> traces() const;  // in start order
  int maxRunning() const;

  // Used by the channels.
  bool echo(const std::string& host, int index, uint32_t& roundTripMs);
  void ended(const std::string& host);

 private:
  mutable base::CriticalSection lock_;
  std::map<std::string, HostScript> scripts_;
  std::vector<std::string> addresses_;  // address n + 1 is host n
  std::vector<PingTrace> traces_;
  int running_ = 0;
  int maxRunning_ = 0;
};
