#pragma once
// The local service's one table of paths: the web-service path of each URL slot with the
// request word it answers, the page paths of the page slots, and the download paths.
#include <cstdint>
#include <string>

namespace localservice {

// How a path is answered.
enum class PathKind {
  Api,       // POST of an enciphered request, enciphered reply
  Page,      // GET of a small HTML page (the service's web pages)
  Download,  // GET of a file
};

struct ServicePath {
  const char* path;
  PathKind kind;
  int slot;            // URL slot of the client's table, or -1 for a download
  const char* word;    // request word of an Api path; the URL configuration key of a
                       // Page path; the file's role of a Download path
};

// The port of the service that the shipped packed settings file names.
constexpr uint16_t DEFAULT_SERVICE_PORT = 18080;

// Downloads (no URL slot of their own: replies name them).
constexpr const char PATH_LIST_ZIP[] = "/files/serverlist.zip";
constexpr const char PATH_PACKED_INI[] = "/files/Drelk.ini";
constexpr const char PATH_PAC_ZIP[] = "/files/pac.zip";
constexpr const char PATH_ROUTE_ZIP[] = "/files/route.zip";
constexpr const char PATH_UPDATE_ZIP[] = "/files/update.zip";
constexpr const char PATH_PUBLIC_ADDRESS[] = "/ic.asp";

// Every path the service answers, slots 0 to 22 first in slot order.
extern const ServicePath SERVICE_PATHS[];
extern const size_t SERVICE_PATH_COUNT;

// The path of URL slot 0 to 22; empty for any other slot.
std::string pathOfSlot(int slot);
// The row of a path, or null.
const ServicePath* findServicePath(const std::string& path);

}  // namespace localservice
