// DrelkProgramStandIn.exe: a program that stands in for another in tests. Whenever it runs
// it writes "<its own path>.ran" holding the size of its own file, so a test tells which
// of two copies ran when they differ only in bytes appended to one. With
// "--start PROGRAM [ARGUMENTS]" it then starts PROGRAM with the arguments, as the client
// starts DrelkIP, and waits to be killed.
#include <windows.h>

#include <string>

#include "base/Files.h"
#include "base/HandleOwner.h"

namespace {

// Killed long before this by its test.
constexpr DWORD LIFE_MAX_MS = 5 * 60 * 1000;
constexpr wchar_t START_SWITCH[] = L"--start ";

void noteThatItRan() {
  const std::wstring self = base::modulePath(nullptr);
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (self.empty() || !GetFileAttributesExW(self.c_str(), GetFileExInfoStandard, &data)) return;
  base::writeWholeFile(self + L".ran", std::to_string(data.nFileSizeLow));
}

// The command line after the program's own name, as the system handed it over.
const wchar_t* argumentsOf(const wchar_t* commandLine) {
  const bool quoted = *commandLine == L'"';
  const wchar_t* p = commandLine + (quoted ? 1 : 0);
  while (*p && (quoted ? *p != L'"' : *p != L' ')) ++p;
  if (quoted && *p) ++p;
  while (*p == L' ') ++p;
  return p;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  noteThatItRan();
  const std::wstring arguments = argumentsOf(GetCommandLineW());
  if (arguments.compare(0, wcslen(START_SWITCH), START_SWITCH) != 0) return 0;
  std::wstring commandLine = arguments.substr(wcslen(START_SWITCH));
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 2;
  base::UniqueHandle started(process.hProcess);
  base::UniqueHandle thread(process.hThread);
  Sleep(LIFE_MAX_MS);
  return 0;
}
