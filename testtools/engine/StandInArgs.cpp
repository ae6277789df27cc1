/*
 * Turns the engine's argument list into StandInArgs, checking each value as it is read and then
 * that every required switch appeared and that -P and -H are paired.
 */
#include "testtools/engine/StandInArgs.h"

#include <cstdlib>

namespace engine {

namespace {

// Digits only, at most 20 of them; strtoull saturates on overflow, so 99999999999999999999 becomes
// ULLONG_MAX and fails any smaller max.
bool readNumber(const std::string& text, unsigned long long max, unsigned long long& value) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::strtoull(text.c_str(), nullptr, 10);
  return value <= max;
}

bool readPort(const std::string& text, uint16_t& port) {
  unsigned long long value = 0;
  // Port 0 is refused, so a zero port in StandInArgs means the switch never came.
  if (!readNumber(text, 65535, value) || value == 0) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

bool parseStandInArgs(const std::vector<std::string>& args, StandInArgs& out, std::string& error) {
  // Filled in a copy, so out is left untouched on any error.
  StandInArgs a;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& s = args[i];
    if (s == "-u") {
      a.udpRelay = true;
      continue;
    }
    if (s == "-v") {
      a.verbose = true;
      continue;
    }
    // Every other switch is two characters and needs a following value; a last switch with no
    // value lands here.
    if (s.size() != 2 || s[0] != '-' || i + 1 >= args.size()) {
      error = "unexpected argument '" + s + "'";
      return false;
    }
    const std::string& value = args[++i];
    unsigned long long number = 0;
    bool ok = true;
    switch (s[1]) {
      case 'p': ok = readPort(value, a.serverPort); break;
      // -s may repeat and each adds a host; the other switches keep their last value.
      case 's': a.serverHosts.push_back(value); ok = !value.empty(); break;
      case 'b': a.bindAddress = value; break;
      case 'l': ok = readPort(value, a.socksPort); break;
      case 'w': ok = readPort(value, a.httpPort); break;
      case 'k': a.key = value; break;
      case 'm': a.method = value; break;
      case 'e': a.user = value; break;
      case 'P': ok = readNumber(value, 0xFFFFFFFFull, number); a.clientPid = static_cast<uint32_t>(number); break;
      case 'H': ok = readNumber(value, 0xFFFFFFFFull, number); a.outputHandle = static_cast<uintptr_t>(number); break;
      default: error = "unknown switch " + s; return false;
    }
    if (!ok) {
      error = "bad value for " + s + ": '" + value + "'";
      return false;
    }
  }
  if (a.serverPort == 0 || a.serverHosts.empty() || a.bindAddress.empty() || a.socksPort == 0 ||
      a.httpPort == 0 || a.key.empty() || a.method.empty()) {
    error = "missing -p, -s, -b, -l, -w, -k or -m";
    return false;
  }
  // Both or neither: a nonzero pid with a zero handle, or the reverse, is refused.
  if ((a.clientPid == 0) != (a.outputHandle == 0)) {
    error = "-P and -H come together";
    return false;
  }
  out = a;
  return true;
}

}  // namespace engine
