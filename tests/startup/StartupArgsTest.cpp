/*
 * Tests the portable startup helpers. parseStartupArgs turns argument lists into log and unpack
 * flags, and each case is checked against both flags. formWorkFolder joins a base folder,
 * "Drelk_vpn" and "V<version>", inserting a single backslash only where one is missing.
 */
#include "core/portable/StartupArgs.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Logging switches on only for a lowercase "-log" in first place; "update" or "unzip_only" in any
// place and any case forces unpacking. Near misses ("updates", "-log ", "up date") set neither
// flag.
TEST(ParseStartupArgs, LogOnlyFirstAndExactUnpackAnywhereAnyCase) {
  const struct {
    std::vector<std::wstring> args;
    bool log;
    bool unpack;
  } cases[] = {
      {{}, false, false},
      {{L"-log"}, true, false},
      {{L"-LOG"}, false, false},
      {{L"-Log"}, false, false},
      {{L"update", L"-log"}, false, true},
      {{L"-log", L"UPDATE"}, true, true},
      {{L"x", L"Unzip_Only"}, false, true},
      {{L"unzip_only"}, false, true},
      {{L"updates"}, false, false},
      {{L"unzip"}, false, false},
      {{L"-log "}, false, false},
      {{L"/log", L"up date"}, false, false},
  };
  for (const auto& c : cases) {
    StartupOptions options = parseStartupArgs(c.args);
    std::wstring joined;
    for (const auto& a : c.args) joined += L"[" + a + L"]";
    // The label is built by narrowing each wide character, which reads right only for ASCII
    // arguments like these.
    EXPECT_EQ(c.log, options.logEnabled) << std::string(joined.begin(), joined.end());
    EXPECT_EQ(c.unpack, options.forceUnpack) << std::string(joined.begin(), joined.end());
  }
}

TEST(FormWorkFolder, AppendsFolderAndVersionWithOneSeparator) {
  EXPECT_EQ(L"C:\\Users\\u\\AppData\\Roaming\\Drelk_vpn\\V30",
            formWorkFolder(L"C:\\Users\\u\\AppData\\Roaming", 30));
  // The program's folder comes with its backslash.
  EXPECT_EQ(L"C:\\Program Files\\Drelk\\Drelk_vpn\\V30", formWorkFolder(L"C:\\Program Files\\Drelk\\", 30));
  // An empty base gets no leading separator.
  EXPECT_EQ(L"Drelk_vpn\\V7", formWorkFolder(L"", 7));
}

}  // namespace
