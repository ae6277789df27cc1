// DrelkPacServe.exe FOLDER [FIRST_PORT]: the client's PAC server alone, serving FOLDER on
// 127.0.0.1, for the comparison with nginx (pac-vs-nginx.sh). Prints "port N" once it
// listens and runs until its standard input closes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "connection/PacServer.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: DrelkPacServe FOLDER [FIRST_PORT]\n");
    return 2;
  }
  connection::CPacServer server;
  const uint16_t first = argc > 2 ? static_cast<uint16_t>(_wtoi(argv[2])) : connection::PAC_FIRST_PORT;
  if (!server.start(argv[1], first)) {
    std::fprintf(stderr, "the PAC server did not start\n");
    return 1;
  }
  std::printf("port %u\n", static_cast<unsigned>(server.port()));
  std::fflush(stdout);
  char buffer[256];
  DWORD got = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &got, nullptr) && got > 0) {
  }
  server.stop();
  return 0;
}
