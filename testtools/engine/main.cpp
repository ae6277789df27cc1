// DrelkEngine.exe, the stand-in for the engine program of the high-speed mode (the real
// engine is not part of this build). It takes the engine's command line, offers the
// proxy on 127.0.0.1 (SOCKS5 on -l, HTTP with CONNECT on -w), writes the engine's words
// on its output, and relays every connection through the line's shadowsocks server with
// the line's method and key. It can also play a silent engine (SILENT_ENGINE_VARIABLE).
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "base/HandleOwner.h"
#include "base/SocketOwner.h"
#include "base/ThreadHandle.h"
#include "base/portable/Utf8.h"
#include "testtools/engine/ProxyFront.h"
#include "testtools/engine/StandInArgs.h"

namespace {

using engine::LineServer;

struct Door {
  base::UniqueSocket listener;
  void (*serve)(SOCKET, const LineServer&);
  const LineServer* line;
};

struct Accepted {
  base::UniqueSocket socket;
  const Door* door;
};

DWORD WINAPI connectionThread(LPVOID argument) {
  const std::unique_ptr<Accepted> accepted(static_cast<Accepted*>(argument));
  accepted->door->serve(accepted->socket.get(), *accepted->door->line);
  return 0;
}

DWORD WINAPI doorThread(LPVOID argument) {
  const Door* door = static_cast<Door*>(argument);
  for (;;) {
    base::UniqueSocket s(accept(door->listener.get(), nullptr, nullptr));
    if (!s) continue;
    auto accepted = std::make_unique<Accepted>(Accepted{std::move(s), door});
    if (base::startDetachedThread(connectionThread, accepted.get())) accepted.release();  // the thread's now
  }
}

bool listenOn(Door& door, const std::string& address, uint16_t port) {
  door.listener.reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = inet_addr(address.c_str());
  return door.listener && bind(door.listener.get(), reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0 &&
         listen(door.listener.get(), SOMAXCONN) == 0;
}

std::vector<std::string> commandLineArgs() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; argv && i < count; ++i) args.push_back(base::utf16ToUtf8(argv[i]));
  if (argv) LocalFree(argv);
  return args;
}

// Before Windows Vista the client cannot hand its pipe over as the standard output; the
// engine takes the handle out of the client process itself.
bool takeClientOutput(const engine::StandInArgs& args) {
  const base::UniqueHandle client(OpenProcess(PROCESS_DUP_HANDLE, FALSE, args.clientPid));
  if (!client) return false;
  HANDLE output = nullptr;
  const bool ok = DuplicateHandle(client.get(), reinterpret_cast<HANDLE>(args.outputHandle),
                                  GetCurrentProcess(), &output, 0, FALSE, DUPLICATE_SAME_ACCESS) != FALSE;
  if (ok) SetStdHandle(STD_OUTPUT_HANDLE, output);
  return ok;
}

}  // namespace

int main() {
  if (GetEnvironmentVariableW(engine::SILENT_ENGINE_VARIABLE, nullptr, 0) != 0) Sleep(INFINITE);
  engine::StandInArgs args;
  std::string error;
  if (!engine::parseStandInArgs(commandLineArgs(), args, error)) {
    engine::say("ERROR: " + error);
    return 2;
  }
  if (args.clientPid != 0 && !takeClientOutput(args)) return 3;
  base::WinsockUse winsock;
  LineServer line;
  line.hosts = args.serverHosts;
  line.port = args.serverPort;
  line.method = engine::findAeadMethod(args.method);
  engine::say("INFO: initializing ciphers... " + args.method);
  if (!line.method) {
    engine::say("ERROR: method " + args.method + " is not spoken by this stand-in");
    return 4;
  }
  line.masterKey = engine::passwordKey(args.key, line.method->keyBytes);
  static Door socks{{}, engine::serveSocks, nullptr};
  static Door http{{}, engine::serveHttp, nullptr};
  socks.line = http.line = &line;
  if (!listenOn(socks, args.bindAddress, args.socksPort) || !listenOn(http, args.bindAddress, args.httpPort)) {
    engine::say("ERROR: bind() error on " + args.bindAddress);
    return 5;
  }
  const base::UniqueHandle doors[] = {base::startThread(doorThread, &socks), base::startThread(doorThread, &http)};
  const HANDLE threads[] = {doors[0].get(), doors[1].get()};
  engine::say("INFO: listening at " + args.bindAddress + ":" + std::to_string(args.socksPort));
  engine::say("INFO: http proxy listening at " + args.bindAddress + ":" + std::to_string(args.httpPort));
  // Runs until it is ended, as the engine does.
  WaitForMultipleObjects(2, threads, TRUE, INFINITE);
  return 0;
}
