// DrelkLocalService: the local web service with the demo data, on 127.0.0.1 (port 18080
// unless "--port N" names another). Ends on Ctrl+C or when its standard input closes, so
// a script can stop it by closing the pipe it holds.
#include <windows.h>
#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "testtools/localservice/LocalService.h"
#include "testtools/localservice/ServicePaths.h"

namespace {

HANDLE g_stop = nullptr;

BOOL WINAPI onConsoleEvent(DWORD) {
  SetEvent(g_stop);
  return TRUE;
}

// Reads standard input until it ends; the bytes themselves mean nothing.
unsigned __stdcall watchInput(void*) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char chunk[256];
  DWORD read = 0;
  while (input && input != INVALID_HANDLE_VALUE &&
         ReadFile(input, chunk, sizeof chunk, &read, nullptr) && read > 0) {
  }
  SetEvent(g_stop);
  return 0;
}

bool parsePort(int argc, char** argv, uint16_t* port) {
  *port = localservice::DEFAULT_SERVICE_PORT;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") != 0 || i + 1 >= argc) return false;
    char* end = nullptr;
    const long value = std::strtol(argv[++i], &end, 10);
    if (*end != '\0' || value < 1 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint16_t port = 0;
  if (!parsePort(argc, argv, &port)) {
    std::fprintf(stderr, "usage: DrelkLocalService [--port N]\n");
    return 2;
  }
  g_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!g_stop) return 1;

  localservice::LocalService service;
  if (!service.start(port)) {
    std::fprintf(stderr, "DrelkLocalService: cannot listen on 127.0.0.1:%u\n", port);
    return 1;
  }
  std::printf("Drelk local service: %s\n", service.url("").c_str());
  std::printf("URL table (GET_URLS): %s\n", service.url(localservice::pathOfSlot(0)).c_str());
  std::printf("demo account: demo / demo123\n");
  std::fflush(stdout);

  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  const uintptr_t watcher = _beginthreadex(nullptr, 0, watchInput, nullptr, 0, nullptr);
  if (watcher) CloseHandle(reinterpret_cast<HANDLE>(watcher));
  // Runs until told to stop; the input watcher may stay blocked in its read and ends
  // with the process.
  WaitForSingleObject(g_stop, INFINITE);
  service.stop();
  std::printf("Drelk local service stopped\n");
  std::fflush(stdout);
  return 0;
}
