// DrelkPacFetch.exe PAC_URL PAGE_URL: reads the PAC script, fetches the page through the
// proxy it names, and prints what came back. Exit 0 when a page came.
#include <cstdio>

#include "testtools/pacfetch/PacFetch.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: DrelkPacFetch PAC_URL PAGE_URL\n");
    return 2;
  }
  pacfetch::PacFetchResult result;
  if (!pacfetch::fetchThroughPac(argv[1], argv[2], result)) {
    std::fprintf(stderr, "no proxy named by %s\n", argv[1]);
    return 1;
  }
  std::printf("proxy %s:%u\n%s", result.proxyHost.c_str(), result.proxyPort, result.page.c_str());
  return result.page.empty() ? 1 : 0;
}
