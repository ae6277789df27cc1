// DrelkBareServe.exe FILE [FIRST_PORT]: the barest HTTP server Winsock allows, the yardstick
// for the PAC server under Wine (pac-vs-nginx.sh): one thread, blocking calls, one
// connection at a time; it reads a request head, sends the PAC server's header and FILE's
// bytes (read once at start) in one send, and closes. Prints "port N" once it listens and
// ends when its standard input closes.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "connection/portable/PacRequest.h"

namespace {

constexpr int LISTEN_BACKLOG = 256;
constexpr int PORT_TRIES = 200;
constexpr size_t REQUEST_HEAD_MAX_BYTES = 8192;

DWORD WINAPI endWithInput(LPVOID) {
  char buffer[256];
  DWORD got = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &got, nullptr) && got > 0) {
  }
  ExitProcess(0);
}

bool readFile(const wchar_t* path, std::string& bytes) {
  FILE* file = _wfopen(path, L"rb");
  if (!file) return false;
  char chunk[4096];
  size_t n = 0;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
  fclose(file);
  return true;
}

// Reads until the blank line that ends a request head; false when the peer went first.
bool readHead(SOCKET s) {
  char data[REQUEST_HEAD_MAX_BYTES];
  size_t received = 0;
  while (received < sizeof data) {
    const int n = recv(s, data + received, static_cast<int>(sizeof data - received), 0);
    if (n <= 0) return false;
    received += static_cast<size_t>(n);
    if (std::string_view(data, received).find("\r\n\r\n") != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: DrelkBareServe FILE [FIRST_PORT]\n");
    return 2;
  }
  std::string body;
  if (!readFile(argv[1], body)) {
    std::fprintf(stderr, "cannot read the file\n");
    return 1;
  }
  const std::string response = connection::pacFileHeader(body.size()) + body;
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  uint16_t port = argc > 2 ? static_cast<uint16_t>(_wtoi(argv[2])) : 18182;
  bool bound = false;
  for (int i = 0; i < PORT_TRIES && !bound; ++i, ++port) {
    address.sin_port = htons(port);
    bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  if (!bound || listen(listener, LISTEN_BACKLOG) != 0) {
    std::fprintf(stderr, "no port to listen on\n");
    return 1;
  }
  std::printf("port %u\n", static_cast<unsigned>(port - 1));
  std::fflush(stdout);
  CloseHandle(CreateThread(nullptr, 0, endWithInput, nullptr, 0, nullptr));
  for (;;) {
    SOCKET s = accept(listener, nullptr, nullptr);
    if (s == INVALID_SOCKET) continue;
    if (readHead(s)) send(s, response.data(), static_cast<int>(response.size()), 0);
    closesocket(s);
  }
}
