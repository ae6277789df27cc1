// DrelkLocalService.exe as the start script runs it: it names its URL, serves on the
// port it was given and ends by itself once its standard input closes.
#include <windows.h>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Net/HttpRequest.h"
#include "base/HandleOwner.h"
#include "base/portable/Utf8.h"
#include "tests/support/AsciiText.h"
#include "tests/support/JobProcess.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ZipWriter.h"
#include "testtools/httpserver/HttpServer.h"
#include "testtools/localservice/ServicePaths.h"

using namespace net;
using support::JobProcess;
using support::startInJob;
using support::wide;

namespace {

// A program start under the i386 emulator takes several seconds.
constexpr DWORD PROGRAM_START_WAIT_MS = 60000;
constexpr DWORD PROGRAM_END_WAIT_MS = 30000;

// The program's path as Windows names it (the build gives a Unix path).
std::wstring programPath() {
  const std::string unixPath = DRELK_LOCAL_SERVICE_EXE;
  using ToDos = wchar_t*(CDECL*)(const char*);
  // Through a plain function pointer type: FARPROC's own signature does not match.
  const auto toDos = reinterpret_cast<ToDos>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (wchar_t* dos = toDos ? toDos(unixPath.c_str()) : nullptr) {
    std::wstring path(dos);
    HeapFree(GetProcessHeap(), 0, dos);
    return path;
  }
  return base::utf8ToUtf16(unixPath);
}

struct RunningProgram {
  JobProcess started;                // ends the program with the test
  base::UniqueHandle input;   // our end of its standard input
  base::UniqueHandle output;  // our end of its standard output
  HANDLE process() const { return started.process.get(); }
};

bool startProgram(const std::wstring& arguments, RunningProgram* program) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  base::UniqueHandle childInput, childOutput;
  if (!CreatePipe(childInput.out(), program->input.out(), &inherit, 0) ||
      !CreatePipe(program->output.out(), childOutput.out(), &inherit, 0))
    return false;
  SetHandleInformation(program->input.get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(program->output.get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput.get();
  startup.hStdOutput = childOutput.get();
  startup.hStdError = childOutput.get();
  const std::wstring path = programPath();
  return startInJob(path.c_str(), L"DrelkLocalService.exe " + arguments, true, startup,
                    program->started);
}

// Reads the program's output until it holds text, the program ends or time runs out.
std::string readUntil(const RunningProgram& program, const std::string& text, DWORD waitMs) {
  std::string output;
  const DWORD started = GetTickCount();
  while (output.find(text) == std::string::npos && GetTickCount() - started < waitMs) {
    DWORD available = 0;
    if (!PeekNamedPipe(program.output.get(), nullptr, 0, nullptr, &available, nullptr)) break;
    if (available == 0) {
      Sleep(50);
      continue;
    }
    char chunk[512];
    DWORD read = 0;
    if (!ReadFile(program.output.get(), chunk, sizeof chunk, &read, nullptr)) break;
    output.append(chunk, read);
  }
  return output;
}

TEST(LocalServiceProgram, ServesOnItsPortAndEndsWhenItsInputCloses) {
  curl_global_init(CURL_GLOBAL_WIN32);
  const uint16_t port = httpserver::closedLoopbackPort();
  ASSERT_NE(port, 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  RunningProgram program;
  ASSERT_TRUE(startProgram(L"--port " + std::to_wstring(port), &program)) << GetLastError();

  const std::string banner = "Drelk local service: " + base;
  // The account line is the last the program prints once it serves.
  const std::string output = readUntil(program, "demo account", PROGRAM_START_WAIT_MS);
  ASSERT_NE(output.find(banner), std::string::npos) << output;
  const std::string geturls = base + localservice::pathOfSlot(0);
  EXPECT_NE(output.find(geturls), std::string::npos) << output;

  const std::string page = base + localservice::PATH_PUBLIC_ADDRESS;
  char* reply = nullptr;
  uint32_t length = 0;
  const HttpResult outcome =
      httpRequest({wide(page)}, nullptr, &length, &reply, -1, false, 0);
  const std::unique_ptr<char[]> owned(reply);
  EXPECT_TRUE(outcome.replied);
  EXPECT_EQ(outcome.lastStatus, 200);
  EXPECT_NE(reply, nullptr);

  program.input.reset();
  ASSERT_EQ(WaitForSingleObject(program.process(), PROGRAM_END_WAIT_MS), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(program.process(), &exitCode);
  EXPECT_EQ(exitCode, 0u);
}

TEST(LocalServiceProgram, RefusesAPortOutOfRange) {
  for (const wchar_t* arguments : {L"--port 0", L"--port 65536", L"--port", L"--other"}) {
    RunningProgram program;
    ASSERT_TRUE(startProgram(arguments, &program));
    ASSERT_EQ(WaitForSingleObject(program.process(), PROGRAM_START_WAIT_MS), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(program.process(), &exitCode);
    EXPECT_EQ(exitCode, 2u) << arguments;
  }
}

TEST(LocalServiceProgram, OfferedUpdateIsThePackageOfTheGivenProgram) {
  curl_global_init(CURL_GLOBAL_WIN32);
  support::TempFolder folder;
  const std::wstring programFile = folder / L"offered.exe";
  const std::string programBytes = "MZ the next client";
  ASSERT_TRUE(support::writeBytes(programFile, programBytes));
  const uint16_t port = httpserver::closedLoopbackPort();
  ASSERT_NE(port, 0);
  RunningProgram program;
  ASSERT_TRUE(startProgram(L"--offer-update \"" + programFile + L"\" --port " + std::to_wstring(port),
                           &program));
  const std::string package = "http://127.0.0.1:" + std::to_string(port) + localservice::PATH_UPDATE_ZIP;
  const std::string output = readUntil(program, "offers version 31: " + package, PROGRAM_START_WAIT_MS);
  ASSERT_NE(output.find("offers version 31"), std::string::npos) << output;

  char* reply = nullptr;
  uint32_t length = 0;
  const HttpResult outcome =
      httpRequest({wide(package)}, nullptr, &length, &reply, -1, false, 0);
  const std::unique_ptr<char[]> owned(reply);
  ASSERT_TRUE(outcome.replied);
  const auto members = support::readZip(std::string(reply, length));
  ASSERT_TRUE(members.has_value());
  ASSERT_EQ(members->size(), 1u);
  EXPECT_EQ((*members)[0].name, "DrelkVpn.exe");
  EXPECT_EQ((*members)[0].bytes, programBytes);
  program.input.reset();
  EXPECT_EQ(WaitForSingleObject(program.process(), PROGRAM_END_WAIT_MS), WAIT_OBJECT_0);
}

TEST(LocalServiceProgram, OfferOfAMissingProgramEndsWithOne) {
  RunningProgram program;
  ASSERT_TRUE(startProgram(L"--offer-update C:\\no\\such\\client.exe", &program));
  ASSERT_EQ(WaitForSingleObject(program.process(), PROGRAM_START_WAIT_MS), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  GetExitCodeProcess(program.process(), &exitCode);
  EXPECT_EQ(exitCode, 1u);
}

}  // namespace
