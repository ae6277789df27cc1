/*
 * Runs classifyOsVersion over one table of version facts and checks the packed word and name it
 * returns for each row.
 */
#include "core/portable/OsVersionTable.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

struct OsCase {
  const char* label;
  uint32_t major, minor;
  bool workstation, x64;
  // Only the Home Server and 2003 R2 rows set this value and a suite mask; those two fields are
  // what set those rows apart from other 5.2 servers.
  int r2Metric;
  uint32_t suite;
  uint32_t word;
  const char* name;
};

// The word holds the minor in its low byte, the major in the next byte, and a variant above them:
// 0x10601 is variant 1, major 6, minor 1. Rows outside the table give variant 0, and for major 300
// (0x12C) only 0x2C remains, so its word is 0x2C07.
const OsCase OS_CASES[] = {
    {"2000", 5, 0, true, false, 0, 0, 0x500, "Windows 2000"},
    {"XP", 5, 1, true, false, 0, 0, 0x501, "Windows XP"},
    {"XP x64", 5, 2, true, true, 0, 0, 0x10502, "Windows XP Professional x64 Edition"},
    {"5.2 workstation on x86", 5, 2, true, false, 0, 0, 0x20502, "Windows Server 2003"},
    {"Server 2003", 5, 2, false, true, 0, 0, 0x20502, "Windows Server 2003"},
    {"Home Server", 5, 2, false, false, 1, 0x8000, 0x30502, "Windows Home Server"},
    {"2003 R2", 5, 2, false, false, 1, 0x10, 0x40502, "Widnows Server 2003 R2"},
    {"5.3", 5, 3, true, false, 0, 0, 0x50502, "Widnows XP/2003 Others"},
    {"Vista", 6, 0, true, false, 0, 0, 0x10600, "Windows Vista"},
    {"Server 2008", 6, 0, false, false, 0, 0, 0x20600, "Windows Server 2008"},
    {"7", 6, 1, true, true, 0, 0, 0x10601, "Widnows 7"},
    {"2008 R2", 6, 1, false, true, 0, 0, 0x20601, "Windows Server 2008 R2"},
    {"8", 6, 2, true, false, 0, 0, 0x10602, "Windows 8"},
    {"2012", 6, 2, false, false, 0, 0, 0x20602, "Windows Server 2012"},
    {"8.1", 6, 3, true, false, 0, 0, 0x10603, "Windows 8.1"},
    {"2012 R2", 6, 3, false, false, 0, 0, 0x20603, "Windows Server 2012 R2"},
    {"6.4", 6, 4, true, false, 0, 0, 0x30603, "Windows 7/8 Others"},
    {"6.9 server", 6, 9, false, false, 0, 0, 0x30603, "Windows 7/8 Others"},
    {"10", 10, 0, true, true, 0, 0, 0x10A00, "Windows 10"},
    {"10 Server", 10, 0, false, true, 0, 0, 0x20A00, "Windows Server 2016"},
    {"10.3 keeps minor 0", 10, 3, true, false, 0, 0, 0x10A00, "Windows 10"},
    {"4.0", 4, 0, true, false, 0, 0, 0x400, "Windows Others"},
    {"11.2", 11, 2, true, false, 0, 0, 0xB02, "Windows Others"},
    {"major 300 cut to 16 bits", 300, 7, false, false, 0, 0, 0x2C07, "Windows Others"},
};

TEST(OsVersionTable, ClassifiesEveryRowOfTheTable) {
  for (const OsCase& c : OS_CASES) {
    SCOPED_TRACE(c.label);
    OsVersionFacts facts;
    facts.major = c.major;
    facts.minor = c.minor;
    facts.workstation = c.workstation;
    facts.x64Processor = c.x64;
    facts.serverR2Metric = c.r2Metric;
    facts.suiteMask = c.suite;
    // Every other facts field keeps its default, so each row depends only on what it sets.
    OsVersionName os = classifyOsVersion(facts);
    EXPECT_EQ(os.word, c.word);
    EXPECT_EQ(os.name, c.name);
  }
}

}  // namespace
