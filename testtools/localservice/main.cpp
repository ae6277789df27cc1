// DrelkLocalService: the local web service with the demo data, on 127.0.0.1 (port 18080
// unless "--port N" names another); "--offer-update FILE" makes it offer a newer client
// whose program is FILE. Ends on Ctrl+C or when its standard input closes, so a script
// can stop it by closing the pipe it holds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "base/CodePage.h"
#include "base/Files.h"
#include "base/ThreadHandle.h"
#include "testtools/localservice/LocalService.h"
#include "testtools/localservice/ServicePaths.h"

namespace {

HANDLE g_stop = nullptr;

BOOL WINAPI onConsoleEvent(DWORD) {
  SetEvent(g_stop);
  return TRUE;
}

// Reads standard input until it ends; the bytes themselves mean nothing.
DWORD WINAPI watchInput(LPVOID) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char chunk[256];
  DWORD read = 0;
  while (input && input != INVALID_HANDLE_VALUE &&
         ReadFile(input, chunk, sizeof chunk, &read, nullptr) && read > 0) {
  }
  SetEvent(g_stop);
  return 0;
}

// A client program is a few MiB; the cap keeps a wrong file name from filling memory.
constexpr size_t OFFERED_PROGRAM_MAX_BYTES = 64u * 1024 * 1024;

struct Options {
  uint16_t port = localservice::DEFAULT_SERVICE_PORT;
  const char* offeredProgram = nullptr;
};

bool parseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    if (i + 1 >= argc) return false;
    if (std::strcmp(argv[i], "--offer-update") == 0) {
      options->offeredProgram = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--port") != 0) return false;
    char* end = nullptr;
    const long value = std::strtol(argv[++i], &end, 10);
    if (*end != '\0' || value < 1 || value > 65535) return false;
    options->port = static_cast<uint16_t>(value);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: DrelkLocalService [--port N] [--offer-update FILE]\n");
    return 2;
  }
  g_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!g_stop) return 1;

  localservice::ServiceData data = localservice::demoData();
  if (options.offeredProgram) {
    std::string program;
    if (base::readWholeFile(base::ansiToUtf16(options.offeredProgram), FILE_SHARE_READ,
                            OFFERED_PROGRAM_MAX_BYTES, program) != base::FileRead::OK) {
      std::fprintf(stderr, "DrelkLocalService: cannot read %s\n", options.offeredProgram);
      return 1;
    }
    localservice::offerUpdate(data, std::move(program));
  }
  localservice::LocalService service(std::move(data));
  if (!service.start(options.port)) {
    std::fprintf(stderr, "DrelkLocalService: cannot listen on 127.0.0.1:%u\n", options.port);
    return 1;
  }
  std::printf("Drelk local service: %s\n", service.url("").c_str());
  std::printf("URL table (GET_URLS): %s\n", service.url(localservice::pathOfSlot(0)).c_str());
  std::printf("demo account: demo / demo123\n");
  if (options.offeredProgram) {
    std::printf("offers version %d: %s\n", localservice::OFFERED_APP_VERSION,
                service.url(localservice::PATH_UPDATE_ZIP).c_str());
  }
  std::fflush(stdout);

  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  base::startDetachedThread(watchInput, nullptr);
  // Runs until told to stop; the input watcher may stay blocked in its read and ends
  // with the process.
  WaitForSingleObject(g_stop, INFINITE);
  service.stop();
  std::printf("Drelk local service stopped\n");
  std::fflush(stdout);
  return 0;
}
