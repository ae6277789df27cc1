#pragma once
// The engine's command line as the client writes it:
//   -p PORT -s HOST [-s HOST]... -b ADDRESS -l SOCKS_PORT -u -k KEY -m METHOD -e USER
//   -w HTTP_PORT -v [-P CLIENT_PID -H OUTPUT_HANDLE]
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Set in its environment, the stand-in plays an engine that never says a word (for the
// client's silent start-up limit): it only waits to be ended.
constexpr wchar_t SILENT_ENGINE_VARIABLE[] = L"DRELK_ENGINE_STANDIN_SILENT";

struct StandInArgs {
  uint16_t serverPort = 0;
  std::vector<std::string> serverHosts;
  std::string bindAddress;
  uint16_t socksPort = 0;
  uint16_t httpPort = 0;
  std::string key;
  std::string method;
  std::string user;
  bool udpRelay = false;
  bool verbose = false;
  uint32_t clientPid = 0;       // -P, before Windows Vista
  uintptr_t outputHandle = 0;   // -H, a handle value in the client process
};

// False, with the reason, for anything but that command line.
bool parseStandInArgs(const std::vector<std::string>& args, StandInArgs& out, std::string& error);

}  // namespace engine
