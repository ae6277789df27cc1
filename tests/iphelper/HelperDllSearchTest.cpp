// DrelkIP takes no DLL from the folder it runs from, whatever a file there is named:
// DrelkIP runs elevated, and the work folder is the user's. Wine prefers its own DLLs to
// a file of the same name; an override "native, then builtin" for the DLL makes it look
// for the file first, beside the program too, as Windows does for a DLL it does not know.
// Wine reads WINEDLLOVERRIDES from its own Unix environment alone (a Windows program's
// child does not get one it sets), so the override goes where Wine keeps one program's
// overrides, under a name of this test's copy alone.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "tests/iphelper/HelperProgramCopy.h"

namespace iphelper {
namespace {

constexpr wchar_t PROGRAM_OVERRIDES_KEY[] = L"Software\\Wine\\AppDefaults\\";

// Wine loads `dll` native first in the program of that file name until the end of the scope.
class NativeFirst {
 public:
  NativeFirst(const std::wstring& programName, const std::wstring& dll)
      : program_(PROGRAM_OVERRIDES_KEY + programName) {
    base::UniqueKey overrides;
    const wchar_t order[] = L"native,builtin";
    ok_ = RegCreateKeyExW(HKEY_CURRENT_USER, (program_ + L"\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, overrides.out(), nullptr) == ERROR_SUCCESS &&
          RegSetValueExW(overrides.get(), dll.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                         sizeof(order)) == ERROR_SUCCESS;
  }
  ~NativeFirst() {
    RegDeleteKeyW(HKEY_CURRENT_USER, (program_ + L"\\DllOverrides").c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, program_.c_str());
  }
  bool ok() const { return ok_; }

 private:
  std::wstring program_;
  bool ok_ = false;
};

struct PlantedCase {
  const char* name;
  const wchar_t* dll;  // what DrelkIP uses: IP Helper at its start, RAS when the client has gone
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class HelperDllSearch : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(HelperDllSearch, ADllBesideTheProgramIsNeverLoaded) {
  const PlantedCase& c = GetParam();
  support::TempFolder folder;
  HelperClient client;
  const std::wstring name = L"DrelkIP_" + std::to_wstring(GetCurrentProcessId()) + L".exe";
  const std::wstring program = copyBuiltProgram(folder, L"DrelkIP.exe", name.c_str());
  ASSERT_FALSE(program.empty());
  ASSERT_FALSE(copyBuiltProgram(folder, L"DrelkPlantedDll.dll", c.dll).empty());
  const std::wstring dll(c.dll);
  NativeFirst nativeFirst(name, dll.substr(0, dll.size() - 4));
  ASSERT_TRUE(nativeFirst.ok());
  support::JobProcess helper;
  ASSERT_TRUE(startProgram(program, helperArguments(client), helper));
  // It reads the route table at its start; the client's end makes it hang the tunnel up.
  client.vanish();
  ASSERT_EQ(WaitForSingleObject(helper.process.get(), HELPER_PROGRAM_END_WAIT_MS), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_FALSE(base::fileExists(folder / (std::wstring(c.dll) + L".loaded")));
  DWORD exitCode = 1;
  GetExitCodeProcess(helper.process.get(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelperDllSearch,
                         ::testing::Values(PlantedCase{"ip_helper", L"iphlpapi.dll"},
                                           PlantedCase{"ras", L"rasapi32.dll"}),
                         [](const ::testing::TestParamInfo<PlantedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace iphelper
