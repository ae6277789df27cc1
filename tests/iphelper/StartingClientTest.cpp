// DrelkIP watches the client that started it beside the client's mutex, so another program
// that holds the mutex cannot keep it serving, its changes in place, after the client has
// gone. Only a starter that runs the client program counts. The starters here are
// copies of a stand-in that starts DrelkIP and waits; this test holds the mutex.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include "iphelper/portable/IpHelperCommand.h"
#include "tests/iphelper/HelperProgramCopy.h"

namespace iphelper {
namespace {

// Three of DrelkIP's liveness checks.
constexpr DWORD STILL_SERVING_MS = 3 * 1000 + 500;

// The running child of `parent` with that file name; 0 when there is none.
DWORD childNamed(DWORD parent, const wchar_t* name) {
  const base::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
    if (entry.th32ParentProcessID == parent && _wcsicmp(entry.szExeFile, name) == 0) return entry.th32ProcessID;
  return 0;
}

class StartingClient : public ::testing::Test {
 protected:
  // A copy of the stand-in named `starterName` starts DrelkIP; true once DrelkIP serves.
  bool startThrough(const wchar_t* starterName) {
    const std::wstring program = copyBuiltProgram(folder, L"DrelkIP.exe", L"DrelkIP.exe");
    const std::wstring starterCopy = copyBuiltProgram(folder, L"DrelkProgramStandIn.exe", starterName);
    if (program.empty() || starterCopy.empty()) return false;
    if (!startProgram(starterCopy, L"--start \"" + program + L"\" " + helperArguments(client), starter)) return false;
    DWORD pid = 0;
    // The stand-in's children are outside its job: DrelkIP gets one of its own.
    return waitUntil([&] { return (pid = childNamed(starter.pid, L"DrelkIP.exe")) != 0; }) &&
           support::adoptIntoJob(pid, helper) && client.waitUntilServed();
  }
  bool helperEnded(DWORD ms) { return WaitForSingleObject(helper.process.get(), ms) == WAIT_OBJECT_0; }

  support::TempFolder folder;
  HelperClient client;
  support::JobProcess starter;
  support::JobProcess helper;
};

TEST_F(StartingClient, ItsEndEndsDrelkIPWhoeverHoldsTheMutex) {
  ASSERT_TRUE(startThrough(L"DrelkVpn.exe"));
  TerminateProcess(starter.process.get(), 1);
  EXPECT_TRUE(helperEnded(HELPER_PROGRAM_END_WAIT_MS));
}

TEST_F(StartingClient, AStarterThatIsNotTheClientIsNotWatched) {
  ASSERT_TRUE(startThrough(L"Other.exe"));
  TerminateProcess(starter.process.get(), 1);
  EXPECT_FALSE(helperEnded(STILL_SERVING_MS));
  client.send(IPHELPER_QUIT, ROUTE_MODE_ALL);
  EXPECT_TRUE(helperEnded(HELPER_PROGRAM_END_WAIT_MS));
}

}  // namespace
}  // namespace iphelper
