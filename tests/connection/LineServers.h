#pragma once
// The high-speed road's outside pieces, for the tests that drive it: the line servers
// (Debian's ss-server on loopback, started by the ctest fixture line_servers) and the
// engine and watchdog processes a client started.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/HandleOwner.h"

struct LineServer {
  std::string method;
  std::string address;
  uint16_t port = 0;
  std::string key;
  std::wstring logPath;  // ss-server's own log
};

// The line servers the fixture started; empty when it did not run.
std::vector<LineServer> lineServers();

// The running processes of a program started from a folder below `folder` (by image path).
int runningPrograms(const wchar_t* program, const std::wstring& folder);
base::UniqueHandle findProgram(const wchar_t* program, const std::wstring& folder);

// Copies a built program into a folder; false when it is not there.
bool copyProgram(const wchar_t* name, const std::wstring& folder);
