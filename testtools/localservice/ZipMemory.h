#pragma once
// ZIP archives in memory: built (deflated entries) for the service's downloads, and
// read back whole by tests.
#include <optional>
#include <string>
#include <vector>

namespace localservice {

struct ZipMember {
  std::string name;   // as stored, "/" between folders
  std::string bytes;
};

// The archive of the members in order; empty when minizip fails.
std::string makeZip(const std::vector<ZipMember>& members);

// Every entry of an archive in order; nothing when it does not open or an entry does
// not read.
std::optional<std::vector<ZipMember>> readZip(const std::string& archive);

}  // namespace localservice
