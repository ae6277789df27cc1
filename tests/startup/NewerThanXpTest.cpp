// The table of what Windows XP SP3 lacks: the imports that kept the client from loading
// there, their kin, and what XP's service packs added, which must stay allowed.
#include "tests/startup/portable/NewerThanXp.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: name becomes the case's name in test lists, dll and function go to
// isNewerThanXp as written, and an empty function stands for an import by ordinal.
struct ImportCase {
  const char* name;
  const char* dll;
  const char* function;
  // The answer isNewerThanXp must give for this pair.
  bool newerThanXp;
};

// Lets gtest print a failing or listed case by its name instead of the struct's bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class NewerThanXp : public testing::TestWithParam<ImportCase> {};

TEST_P(NewerThanXp, TellsWhatXpSp3Lacks) {
  const ImportCase& c = GetParam();
  // The streamed dll!function names the import on a failure, so a wrong row shows what was asked
  // without reading the table.
  EXPECT_EQ(startup::isNewerThanXp(c.dll, c.function), c.newerThanXp) << c.dll << "!" << c.function;
}

// DLL names are spelled in mixed case across rows (KERNEL32.dll, kernel32.dll, BCRYPT.DLL) and
// each spelling must be recognised, while function names must match exactly; a DLL that XP lacks
// counts as newer whatever is imported from it, even by ordinal, and a function counts only with
// the DLL it belongs to. Each name becomes a gtest case name, so names must stay unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewerThanXp,
    testing::Values(
        // What the Vista build of libcurl and winpthreads brought in.
        ImportCase{"bcrypt_gen_random", "bcrypt.dll", "BCryptGenRandom", true},
        ImportCase{"srw_lock_acquire", "KERNEL32.dll", "AcquireSRWLockExclusive", true},
        ImportCase{"srw_lock_release", "KERNEL32.dll", "ReleaseSRWLockExclusive", true},
        ImportCase{"tick_count_64", "KERNEL32.dll", "GetTickCount64", true},
        ImportCase{"inet_pton", "WS2_32.dll", "inet_pton", true},
        ImportCase{"inet_ntop", "WS2_32.dll", "inet_ntop", true},
        ImportCase{"critical_section_ex", "KERNEL32.dll", "InitializeCriticalSectionEx", true},
        // Their kin.
        ImportCase{"condition_variable", "kernel32.dll", "SleepConditionVariableCS", true},
        ImportCase{"init_once", "kernel32.dll", "InitOnceExecuteOnce", true},
        ImportCase{"cancel_io_ex", "kernel32.dll", "CancelIoEx", true},
        ImportCase{"file_information_ex", "kernel32.dll", "GetFileInformationByHandleEx", true},
        ImportCase{"symbolic_link", "kernel32.dll", "CreateSymbolicLinkW", true},
        ImportCase{"thread_pool_work", "kernel32.dll", "SubmitThreadpoolWork", true},
        ImportCase{"fiber_local_storage", "kernel32.dll", "FlsAlloc", true},
        ImportCase{"psapi_in_kernel32", "kernel32.dll", "K32GetModuleFileNameExW", true},
        ImportCase{"ws2_poll", "ws2_32.dll", "WSAPoll", true},
        ImportCase{"registry_get_value", "ADVAPI32.dll", "RegGetValueW", true},
        ImportCase{"dpi_aware", "USER32.dll", "SetProcessDPIAware", true},
        ImportCase{"known_folder", "SHELL32.dll", "SHGetKnownFolderPath", true},
        ImportCase{"interface_table_2", "IPHLPAPI.DLL", "GetIfTable2", true},
        ImportCase{"checked_crt", "msvcrt.dll", "strcpy_s", true},
        ImportCase{"any_function_of_a_later_dll", "BCRYPT.DLL", "BCryptOpenAlgorithmProvider", true},
        ImportCase{"ordinal_of_a_later_dll", "dwmapi.dll", "", true},
        ImportCase{"api_set", "api-ms-win-core-synch-l1-2-0.dll", "WaitOnAddress", true},
        // XP SP3 has these.
        ImportCase{"process_id_xp_sp1", "KERNEL32.dll", "GetProcessId", false},
        ImportCase{"dll_directory_xp_sp1", "KERNEL32.dll", "SetDllDirectoryW", false},
        ImportCase{"processor_information_xp_sp3", "KERNEL32.dll",
                   "GetLogicalProcessorInformation", false},
        ImportCase{"dep_policy_xp_sp3", "KERNEL32.dll", "SetProcessDEPPolicy", false},
        ImportCase{"tick_count", "KERNEL32.dll", "GetTickCount", false},
        ImportCase{"critical_section", "KERNEL32.dll", "InitializeCriticalSection", false},
        ImportCase{"getaddrinfo", "WS2_32.dll", "getaddrinfo", false},
        ImportCase{"adapters_info", "IPHLPAPI.DLL", "GetAdaptersInfo", false},
        ImportCase{"special_folder", "SHELL32.dll", "SHGetSpecialFolderPathW", false},
        ImportCase{"crypt_gen_random", "ADVAPI32.dll", "CryptGenRandom", false},
        ImportCase{"crt_fstat64", "msvcrt.dll", "_fstat64", false},
        ImportCase{"ordinal_of_an_xp_dll", "WS2_32.dll", "", false},
        // Exported names are exact; another DLL's function of the same name is not meant.
        ImportCase{"function_case_matters", "KERNEL32.dll", "gettickcount64", false},
        ImportCase{"other_dll_same_name", "USER32.dll", "GetTickCount64", false}),
    [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

}  // namespace
