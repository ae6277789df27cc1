#pragma once
// ZIP archives built in memory (deflated entries) for the service's downloads and for
// tests.
#include <string>
#include <vector>

namespace localservice {

struct ZipMember {
  std::string name;   // as stored, "/" between folders
  std::string bytes;
};

// The archive of the members in order; empty when minizip fails.
std::string makeZip(const std::vector<ZipMember>& members);

}  // namespace localservice
