/*
 * Maps major and minor version, product type, processor, R2 metric and suite mask to a version
 * word and a name. In the word, major 6 and 10 mark workstation with kind 1 and server with kind
 * 2. Major 5 minor 2 uses kinds 1 to 4, and the fallbacks use fixed words of their own.
 */
#include "core/portable/OsVersionTable.h"

namespace core {

namespace {

constexpr uint32_t KIND_WORKSTATION = 0x10000;
constexpr uint32_t KIND_SERVER = 0x20000;

// The names are spelled as the service's table of systems spells them.
OsVersionName classify5(const OsVersionFacts& f) {
  switch (f.minor) {
    case 0: return {0x500, "Windows 2000"};
    case 1: return {0x501, "Windows XP"};
    case 2:
      if (f.workstation && f.x64Processor)
        return {0x10502, "Windows XP Professional x64 Edition"};
      // A zero R2 metric means plain Server 2003; with a nonzero metric the Home Server suite bit
      // decides between Home Server and R2.
      if (f.serverR2Metric == 0) return {0x20502, "Windows Server 2003"};
      if (f.suiteMask & SUITE_HOME_SERVER) return {0x30502, "Windows Home Server"};
      return {0x40502, "Widnows Server 2003 R2"};
    default: return {0x50502, "Widnows XP/2003 Others"};
  }
}

OsVersionName classify6(const OsVersionFacts& f) {
  struct Row {
    const char* workstation;
    const char* server;
  };
  static const Row rows[] = {
      {"Windows Vista", "Windows Server 2008"},
      {"Widnows 7", "Windows Server 2008 R2"},
      {"Windows 8", "Windows Server 2012"},
      {"Windows 8.1", "Windows Server 2012 R2"},
  };
  // Minor 4 and above share one fixed word and name, whatever the product type.
  if (f.minor >= sizeof(rows) / sizeof(rows[0])) return {0x30603, "Windows 7/8 Others"};
  const Row& row = rows[f.minor];
  // For example, minor 1 on a workstation gives 0x10000 | 0x601 = 0x10601 and the second row's
  // workstation name.
  uint32_t version = 0x600 | f.minor;
  if (f.workstation) return {KIND_WORKSTATION | version, row.workstation};
  return {KIND_SERVER | version, row.server};
}

}  // namespace

OsVersionName classifyOsVersion(const OsVersionFacts& facts) {
  switch (facts.major) {
    case 5: return classify5(facts);
    case 6: return classify6(facts);
    case 10:
      if (facts.workstation) return {KIND_WORKSTATION | 0xA00, "Windows 10"};
      return {KIND_SERVER | 0xA00, "Windows Server 2016"};
    // Other majors get kind 0 and only the version bytes, so major 11 minor 2 gives 0xB02; the
    // mask drops every bit above 15.
    default: return {((facts.major << 8) | facts.minor) & 0xFFFF, "Windows Others"};
  }
}

}  // namespace core
