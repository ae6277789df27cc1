#pragma once
// The machine's identity as the service knows it: the hardware address of the adapter of
// the first route, the machine code derived from it (or from the user's SID), and the
// Windows version word and name.
#include <cstdint>
#include <string>

namespace core {

class AppState;

struct MachineIdentity {
  std::wstring machineCode;  // 32 lowercase hexadecimal digits
  std::wstring mac;          // "XX-XX-XX-XX-XX-XX"; all zero when no adapter matched;
                             // empty when the adapter list could not be read
  uint32_t osVersion = 0;
  std::string osName;
};

MachineIdentity probeMachineIdentity();
// Probes the machine and stores its identity in the state.
void fillMachineIdentity(AppState& state);

// The address text with a line feed and "drelk" after it, hashed as UTF-16LE.
std::wstring machineCodeOfMac(const std::wstring& mac);

}  // namespace core
