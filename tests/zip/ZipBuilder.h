#pragma once
// Builds ZIP archives in memory with minizip's writer, so each test makes exactly the
// archive it needs: attributes, local extra fields, stored or deflated data, and entries
// whose declared size or CRC lies.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ziptest {

struct Entry {
  Entry(std::string entryName, std::string entryData, uint32_t external = 0)
      : name(std::move(entryName)), data(std::move(entryData)), externalAttributes(external) {}

  std::string name;
  std::string data;
  uint32_t externalAttributes = 0;  // 0: as a Windows archiver leaves a plain file
  std::string localExtra;           // raw local extra field
  bool deflate = true;
  uint32_t dosDate = 0;             // 0: 2020-06-15 12:34:56
  // Raw entries carry `data` as the stored bytes and declare these values.
  bool raw = false;
  uint32_t declaredSize = 0;
  uint32_t declaredCrc = 0;
};

// An entry kept without compression.
inline Entry storedEntry(std::string name, std::string data) {
  Entry entry(std::move(name), std::move(data));
  entry.deflate = false;
  return entry;
}

std::string buildZip(const std::vector<Entry>& entries);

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

// The DOS date written for entries that give none.
constexpr uint32_t DEFAULT_DOS_DATE = (40u << 25) | (6u << 21) | (15u << 16) | (12u << 11) | (34u << 5) | 28u;

}  // namespace ziptest
