#pragma once
// The one ZIP writer of the tests and the local service: minizip's own writer into
// memory, so each test builds exactly the archive it needs (attributes, local extra
// fields, stored or deflated data, entries whose declared size or CRC lies), and the
// reading back of a whole archive.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace support {

struct ZipEntry {
  ZipEntry(std::string entryName, std::string entryData, uint32_t external = 0)
      : name(std::move(entryName)), data(std::move(entryData)), externalAttributes(external) {}

  std::string name;                 // as stored, "/" between folders
  std::string data;
  uint32_t externalAttributes = 0;  // 0: as a Windows archiver leaves a plain file
  std::string localExtra;           // raw local extra field
  bool deflate = true;
  uint32_t dosDate = 0;             // 0: DEFAULT_DOS_DATE
  // Raw entries carry `data` as the stored bytes and declare these values.
  bool raw = false;
  uint32_t declaredSize = 0;
  uint32_t declaredCrc = 0;
};

// The date written for entries that give none: 2020-06-15 12:34:56. A fixed date keeps
// an archive, and so its digest, the same from run to run.
constexpr uint32_t DEFAULT_DOS_DATE =
    (40u << 25) | (6u << 21) | (15u << 16) | (12u << 11) | (34u << 5) | 28u;

// An entry kept without compression.
ZipEntry storedEntry(std::string name, std::string data);

// The archive of the entries in order; throws std::runtime_error when minizip fails.
std::string buildZip(const std::vector<ZipEntry>& entries);

// A member by name and bytes: deflated, with the default date.
struct ZipMember {
  std::string name;
  std::string bytes;
};
std::string makeZip(const std::vector<ZipMember>& members);

// Every member of an archive in order; nothing when it does not open or a member does
// not read whole (its CRC included).
std::optional<std::vector<ZipMember>> readZip(const std::string& archive);

// Pieces for hand-made archives and damaged ones.
// A "UT" extra record: the flag byte, then the given times in order.
std::string extendedTimestamp(uint8_t flags, const std::vector<int32_t>& times);
// Any other extra record.
std::string extraRecord(uint16_t id, const std::string& data);
// Raw deflate data of `data` (no zlib header), as ZIP entries hold it.
std::string deflateRaw(const std::string& data);
uint32_t crcOf(const std::string& data);
// `zip` with `bytes` written over it at `at`.
std::string patched(std::string zip, size_t at, const std::string& bytes);
// Offset of entry `index`'s data (after its local header) in an archive from buildZip.
size_t dataOffset(const std::string& zip, size_t index);

}  // namespace support
