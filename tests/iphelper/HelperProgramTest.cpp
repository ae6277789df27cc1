// DrelkIP.exe itself, started with the command line the client builds: it ends on QUIT
// and when the client's mutex is gone, and reads back what the client wrote.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "base/HandleOwner.h"
#include "base/Files.h"
#include "iphelper/portable/IpHelperCommand.h"
#include "tests/support/TestFiles.h"
#include "tests/iphelper/HelperClient.h"
#include "tests/startup/ProgramPaths.h"

using namespace support;

namespace iphelper {
namespace {

constexpr DWORD PROGRAM_END_WAIT_MS = 60000;

// The line goes through CommandLineToArgvW, the same split the started program sees, so quoting
// and a non-ASCII path must survive it.
TEST(HelperArgsOnTheCommandLine, TheSystemsSplitGivesBackWhatWasFormatted) {
  const HelperArgs written{L"Drelk__event__",
                           L"Drelk__fileMapping__",
                           DnsSetting{false, 0x0A000035u, NO_DNS_SERVER},
                           L"C:\\Users\\李\\AppData\\Roaming\\Drelk_vpn\\V30\\route\\zhongguo.txt",
                           L"_Drelk_VPN",
                           true,
                           12};
  std::wstring line;
  ASSERT_TRUE(formatHelperArgs(written, line));
  int count = 0;
  // CommandLineToArgvW reads the first token as the program name, so one is put in front and
  // skipped by argv + 1.
  LPWSTR* argv = CommandLineToArgvW((L"DrelkIP.exe " + line).c_str(), &count);
  ASSERT_NE(argv, nullptr);
  std::vector<std::wstring> args(argv + 1, argv + count);
  // The array is freed once its strings have been copied into args.
  LocalFree(argv);
  HelperArgs read;
  ASSERT_TRUE(parseHelperArgs(args, read));
  EXPECT_EQ(read.eventName, written.eventName);
  EXPECT_EQ(read.sectionName, written.sectionName);
  EXPECT_EQ(read.savedDns, written.savedDns);
  EXPECT_EQ(read.routeListPath, written.routeListPath);
  EXPECT_EQ(read.vpnEntryName, written.vpnEntryName);
  EXPECT_EQ(read.defaultInterface, 12u);
}

// A copy of the program in a folder of the test, where its journal goes.
base::UniqueHandle startHelperProgram(const TempFolder& folder, const HelperClient& client) {
  const std::wstring program = folder / L"DrelkIP.exe";
  // Every failure returns an empty handle, which the tests assert against.
  if (!CopyFileW(programPath(L"DrelkIP.exe").c_str(), program.c_str(), FALSE)) return base::UniqueHandle();
  std::wstring arguments;
  if (!formatHelperArgs(client.args(DnsSetting{true, NO_DNS_SERVER, NO_DNS_SERVER}, L""), arguments))
    return base::UniqueHandle();
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // The current directory is the test folder, and there is no job here, unlike startProgram, so
  // each test waits for the process itself to end.
  if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.path().c_str(),
                      &startup, &process))
    return base::UniqueHandle();
  // Only the process handle is needed, so the thread handle is closed at once.
  CloseHandle(process.hThread);
  return base::UniqueHandle(process.hProcess);
}

TEST(HelperProgram, EndsOnQuit) {
  TempFolder folder;
  HelperClient client;
  base::UniqueHandle process = startHelperProgram(folder, client);
  ASSERT_TRUE(process);
  // Not yet: it waits for commands while the client lives.
  EXPECT_EQ(WaitForSingleObject(process.get(), 3000), static_cast<DWORD>(WAIT_TIMEOUT));
  // The run applied nothing, so ending on QUIT must leave no journal behind.
  client.send(IPHELPER_QUIT, ROUTE_MODE_ALL);
  EXPECT_EQ(WaitForSingleObject(process.get(), PROGRAM_END_WAIT_MS), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_FALSE(base::fileExists(folder / L"DrelkIP.journal"));
}

TEST(HelperProgram, EndsWhenTheClientIsGone) {
  TempFolder folder;
  HelperClient client;
  base::UniqueHandle process = startHelperProgram(folder, client);
  ASSERT_TRUE(process);
  // Closing this process's handle to the named mutex is the client's end that the helper watches
  // for.
  client.vanish();
  EXPECT_EQ(WaitForSingleObject(process.get(), PROGRAM_END_WAIT_MS), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(HelperProgram, EndsAtOnceWithoutItsNames) {
  TempFolder folder;
  const std::wstring program = folder / L"DrelkIP.exe";
  ASSERT_TRUE(CopyFileW(programPath(L"DrelkIP.exe").c_str(), program.c_str(), FALSE));
  // A single argument lacks the section name, so the parse fails and the program must end without
  // waiting for any client.
  std::wstring commandLine = L"\"" + program + L"\" \"only-one\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  base::UniqueHandle processHandle(process.hProcess);
  // Both handles are owned here, so they are closed even when the wait's expectation fails.
  base::UniqueHandle threadHandle(process.hThread);
  EXPECT_EQ(WaitForSingleObject(processHandle.get(), PROGRAM_END_WAIT_MS), static_cast<DWORD>(WAIT_OBJECT_0));
}

}  // namespace
}  // namespace iphelper
