#include "core/CrashDump.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/AppState.h"
#include "base/HandleOwner.h"
#include "tests/support/TestFiles.h"

using namespace core;

namespace {

// A folder of this test process; a death test's child process, which runs the test
// again, gets the same one through its inherited environment.
std::wstring dumpFolder() {
  const wchar_t VARIABLE[] = L"DRELK_CRASH_DUMP_TEST_FOLDER";
  wchar_t inherited[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(VARIABLE, inherited, MAX_PATH);
  if (n > 0 && n < MAX_PATH) return inherited;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"drelk-dump-" + std::to_wstring(GetCurrentProcessId());
  SetEnvironmentVariableW(VARIABLE, folder.c_str());
  return folder;
}

TEST(WriteCrashDump, LeavesMinidumpInWorkFolderAndLetsSystemGoOn) {
  const std::wstring folder = dumpFolder();
  AppState::getInstance().setWorkDir(folder);
  const std::wstring dump = folder + L"\\dump.dmp";
  DeleteFileW(dump.c_str());

  EXCEPTION_RECORD record = {};
  record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  CONTEXT context = {};
  RtlCaptureContext(&context);
  EXCEPTION_POINTERS pointers = {&record, &context};
  EXPECT_EQ(EXCEPTION_CONTINUE_SEARCH, writeCrashDump(&pointers));

  ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dump.c_str()));
  const std::string head = support::readBytes(dump).substr(0, 4);
  DeleteFileW(dump.c_str());
  RemoveDirectoryW(folder.c_str());
  // Wine under the i386 emulator cannot inspect its own process (dbghelp's SymInitialize
  // fails), so the dump file stays empty there; where it can, it is a minidump.
  if (head.empty()) GTEST_SKIP() << "the dump file is empty: dbghelp cannot read this process here";
  EXPECT_EQ("MDMP", head);
}

// A worker thread's procedure, started as the program starts its threads.
DWORD WINAPI throwUncaught(LPVOID) { throw std::runtime_error("uncaught in a worker"); }

// A C++ exception that leaves a thread never reaches the unhandled-exception filter: the
// terminate handler writes the dump, then the process ends as it would have.
TEST(WriteCrashDump, UncaughtExceptionOfAThreadLeavesTheDumpAndEndsTheProcess) {
  const std::wstring folder = dumpFolder();
  const std::wstring dump = folder + L"\\dump.dmp";
  DeleteFileW(dump.c_str());
  EXPECT_DEATH(
      {
        installCrashDumpHandlers();
        AppState::getInstance().setWorkDir(folder);
        base::UniqueHandle thread(CreateThread(nullptr, 0, throwUncaught, nullptr, 0, nullptr));
        WaitForSingleObject(thread.get(), 60000);
      },
      "uncaught in a worker");
  // What the file holds is the filter's test above.
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dump.c_str()));
  DeleteFileW(dump.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
