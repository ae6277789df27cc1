/*
 * Fakes the ping network for worker tests, with each host's behaviour taken from its HostScript.
 * resolve records a trace with its start time, raises the running count and its peak, and leaves
 * the host in a thread-local so that the next openChannel on the same thread knows which script
 * applies. Each opened channel passes its echoes to echo with its own counter, which picks the
 * scripted answer, and its destructor calls ended. A measurement therefore counts as running from
 * resolve until it fails to resolve, fails to open, or its channel is destroyed. lock_ guards all
 * shared state, but gate waits and sleeps happen outside it.
 */
#include "tests/workers/ScriptedPingNetwork.h"

#include <algorithm>

#include "tests/workers/WorkerHarness.h"

using namespace core;
using namespace support;

namespace {

// A gated echo waits at most this long for the test to open the gate.
constexpr DWORD GATE_WAIT_MS = 20000;

// The host the calling ping thread resolved last: openChannel has no host of its own.
thread_local std::string t_host;

class ScriptedChannel : public IEchoChannel {
 public:
  ScriptedChannel(ScriptedPingNetwork& network, std::string host) : network_(network), host_(std::move(host)) {}
  ~ScriptedChannel() override { network_.ended(host_); }
  // sent_ counts this channel's echoes, so its nth echo takes the script's answer n; the sequence
  // number passed in is ignored.
  bool echo(uint32_t, uint32_t& roundTripMs) override { return network_.echo(host_, sent_++, roundTripMs); }

 private:
  ScriptedPingNetwork& network_;
  std::string host_;
  int sent_ = 0;
};

}  // namespace

void ScriptedPingNetwork::script(const std::string& host, const HostScript& script) {
  base::ScopedLock hold(lock_);
  scripts_[host] = script;
}

bool ScriptedPingNetwork::resolve(const std::string& host, uint32_t& address) {
  if (onStart) onStart(host);
  bool resolves = false;
  {
    base::ScopedLock hold(lock_);
    traces_.push_back(PingTrace{host, support::clockMs(), 0});
    // running_ falls again in ended, so maxRunning_ is the peak number of measurements between
    // resolve and their end.
    maxRunning_ = std::max(maxRunning_, ++running_);
    auto found = scripts_.find(host);
    resolves = found != scripts_.end() && found->second.resolves;
    addresses_.push_back(host);
    // Addresses are 1-based positions in addresses_, so the first resolve gives 1 and a host
    // resolved twice gets two different addresses.
    address = static_cast<uint32_t>(addresses_.size());
  }
  // openChannel reads this, so it must run on the same thread after that thread's resolve.
  t_host = host;
  if (!resolves) ended(host);
  return resolves;
}

std::unique_ptr<IEchoChannel> ScriptedPingNetwork::openChannel() {
  bool opens = false;
  {
    base::ScopedLock hold(lock_);
    // operator[] inserts a default HostScript for an unscripted host, and that default opens.
    opens = scripts_[t_host].opens;
  }
  if (!opens) {
    ended(t_host);
    return nullptr;
  }
  return std::make_unique<ScriptedChannel>(*this, t_host);
}

bool ScriptedPingNetwork::echo(const std::string& host, int index, uint32_t& roundTripMs) {
  HostScript script;
  {
    base::ScopedLock hold(lock_);
    // A copy lets the gate wait and the sleep below run without the lock, so other measurements
    // can run at the same time.
    script = scripts_[host];
  }
  // The wait result is ignored: after GATE_WAIT_MS the echo goes on as if the gate had opened.
  if (script.gate) WaitForSingleObject(script.gate, GATE_WAIT_MS);
  if (script.echoMs) Sleep(script.echoMs);
  // With answers {5, NO_ANSWER}, echo 0 reports 5 ms, while echo 1 and every later echo fail.
  if (index >= static_cast<int>(script.answers.size()) || script.answers[index] == NO_ANSWER) return false;
  roundTripMs = static_cast<uint32_t>(script.answers[index]);
  return true;
}

void ScriptedPingNetwork::ended(const std::string& host) {
  base::ScopedLock hold(lock_);
  --running_;
  // Closes the earliest still-open trace of the host. With two concurrent measurements of one
  // host, the earlier one is closed first, whichever of them ended.
  for (PingTrace& trace : traces_) {
    if (trace.host == host && trace.endMs == 0) {
      trace.endMs = support::clockMs();
      break;
    }
  }
}

std::vector<PingTrace> ScriptedPingNetwork::traces() const {
  base::ScopedLock hold(lock_);
  return traces_;
}

int ScriptedPingNetwork::maxRunning() const {
  base::ScopedLock hold(lock_);
  return maxRunning_;
}
