#pragma once
// The watchdog's command line as the client writes it: " CLIENT_PID ENGINE_PID" (the
// leading blank leaves the program name empty). No Windows header.
#include <cstdint>
#include <string>

namespace monitor {

struct MonitorArgs {
  uint32_t clientPid = 0;
  uint32_t enginePid = 0;
};

// False unless the text holds exactly two decimal process ids (above 0) after the
// program name (empty when the text begins with a blank).
bool parseMonitorArgs(const std::wstring& commandLine, MonitorArgs& args);

}  // namespace monitor
