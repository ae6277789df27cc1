// The table of DLLs that Windows XP and every later version map from the system folder
// whatever the search order: what a helper program may import.
#include "tests/startup/portable/SystemFolderDlls.h"

#include <gtest/gtest.h>

namespace {

struct DllCase {
  const char* name;
  const char* dll;
  bool alwaysFromSystemFolder;
};

void PrintTo(const DllCase& c, std::ostream* os) { *os << c.name; }

class SystemFolderDlls : public testing::TestWithParam<DllCase> {};

TEST_P(SystemFolderDlls, TellsWhatWindowsNeverTakesFromTheProgramsFolder) {
  const DllCase& c = GetParam();
  EXPECT_EQ(startup::isAlwaysFromSystemFolder(c.dll), c.alwaysFromSystemFolder) << c.dll;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemFolderDlls,
    testing::Values(
        // Known on XP and after, as the linker names them.
        DllCase{"kernel32", "KERNEL32.dll", true}, DllCase{"advapi32", "ADVAPI32.dll", true},
        DllCase{"shell32", "SHELL32.dll", true}, DllCase{"user32", "USER32.dll", true},
        DllCase{"ntdll", "ntdll.dll", true},
        // Known on Vista and later, and on XP as an import of known ones.
        DllCase{"crt", "msvcrt.dll", true},
        // DrelkIP's and the watchdog's own, which are not known anywhere.
        DllCase{"ip_helper", "IPHLPAPI.DLL", false}, DllCase{"ras", "RASAPI32.DLL", false},
        // Known on XP only: Windows 8 and later search for them.
        DllCase{"wininet", "WININET.DLL", false}, DllCase{"version", "VERSION.dll", false},
        // Known from Vista or 7 on only: XP searches for them.
        DllCase{"winsock", "WS2_32.dll", false}, DllCase{"psapi", "PSAPI.DLL", false},
        DllCase{"shlwapi", "SHLWAPI.dll", false},
        // A name that only contains a known one.
        DllCase{"lookalike", "kernel32.dll.dll", false}, DllCase{"no_extension", "kernel32", false}),
    [](const testing::TestParamInfo<DllCase>& info) { return info.param.name; });

}  // namespace
