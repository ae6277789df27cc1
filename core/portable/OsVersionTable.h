#pragma once
// The Windows version word and name the client sends to the service, from the facts the
// system's version query gives. Pure data: no Windows header.
#include <cstdint>
#include <string>

namespace core {

struct OsVersionFacts {
  uint32_t major = 0;
  uint32_t minor = 0;
  bool workstation = false;      // the product type says workstation
  bool x64Processor = false;     // the processor architecture is AMD64
  int serverR2Metric = 0;        // the system metric for Windows Server 2003 R2
  uint32_t suiteMask = 0;
};

// Windows Home Server in the suite mask.
constexpr uint32_t SUITE_HOME_SERVER = 0x8000;

struct OsVersionName {
  uint32_t word;     // kind in bits 16-23, major in bits 8-15, minor in bits 0-7
  std::string name;  // spelled as the service knows it
};

OsVersionName classifyOsVersion(const OsVersionFacts& facts);

}  // namespace core
