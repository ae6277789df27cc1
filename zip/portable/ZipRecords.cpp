/*
 * Decodes raw little-endian ZIP fields that minizip leaves uninterpreted. It maps external
 * attributes to Windows attribute bits and finds the first "UT" timestamp record in a local extra
 * field. It converts Unix seconds to FILETIME ticks. After minizip refuses an archive, it scans
 * the archive's tail for an end record to tell a layout problem from a read failure. read16 and
 * read32 assemble little-endian values for the other functions.
 */
#include "zip/portable/ZipRecords.h"

namespace zip {
namespace {

uint16_t read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t read32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint32_t ATTR_READONLY = 0x01;
constexpr uint32_t ATTR_HIDDEN = 0x02;
constexpr uint32_t ATTR_SYSTEM = 0x04;
constexpr uint32_t ATTR_DIRECTORY = 0x10;
constexpr uint32_t ATTR_ARCHIVE = 0x20;
constexpr uint32_t ATTR_NORMAL = 0x80;
constexpr uint32_t DOS_OR_UNIX_DIRECTORY = 0x40000010;  // DOS folder bit, Unix S_IFDIR
constexpr uint32_t UNIX_OWNER_WRITE = 0x00800000;       // 0200 in the upper 16 bits

constexpr unsigned char EXTENDED_TIMESTAMP_ID[2] = {'U', 'T'};
constexpr std::size_t EXTRA_HEADER_BYTES = 4;
constexpr uint64_t TICKS_PER_SECOND = 10000000;
constexpr uint64_t TICKS_1601_TO_1970 = 116444736000000000ULL;

}  // namespace

uint32_t windowsAttributes(uint32_t ext) {
  // ATTR_NORMAL is set in every result, even alongside other bits.
  uint32_t attributes = (ext & DOS_OR_UNIX_DIRECTORY) ? (ATTR_DIRECTORY | ATTR_NORMAL) : ATTR_NORMAL;
  if (ext & ATTR_ARCHIVE) attributes |= ATTR_ARCHIVE;
  if (ext & ATTR_HIDDEN) attributes |= ATTR_HIDDEN;
  if (ext & ATTR_SYSTEM) attributes |= ATTR_SYSTEM;
  // External attributes of 0x20 (the archive bit, with the upper half zero) give ARCHIVE, NORMAL
  // and READONLY, which is 0xA1.
  if ((ext & ATTR_READONLY) || !(ext & UNIX_OWNER_WRITE)) attributes |= ATTR_READONLY;
  return attributes;
}

bool findExtendedTimes(const unsigned char* extra, std::size_t length, ExtendedTimes* out) {
  // A field of four bytes or fewer holds no record data and is ignored.
  if (extra == nullptr || length <= EXTRA_HEADER_BYTES) return false;
  std::size_t pos = 0;
  while (length - pos >= EXTRA_HEADER_BYTES) {
    const unsigned char* record = extra + pos;
    std::size_t dataSize = read16(record + 2);
    // room is what follows this header inside the field. A declared size past it is clipped for a
    // "UT" record and ends the walk for any other record.
    std::size_t room = length - pos - EXTRA_HEADER_BYTES;
    if (record[0] == EXTENDED_TIMESTAMP_ID[0] && record[1] == EXTENDED_TIMESTAMP_ID[1]) {
      if (dataSize > room) dataSize = room;
      ExtendedTimes times;
      if (dataSize >= 1) {
        const unsigned char* data = record + EXTRA_HEADER_BYTES;
        const unsigned flags = data[0];
        std::size_t at = 1;
        bool* present[3] = {&times.hasWrite, &times.hasAccess, &times.hasCreation};
        int32_t* value[3] = {&times.write, &times.access, &times.creation};
        for (int bit = 0; bit < 3; ++bit) {
          // Flag bits 0, 1 and 2 stand for write, access and creation. Values follow only for set
          // bits, in that order, and a value that would run past the data is skipped with its flag
          // left false. With flags 0x03 and 9 data bytes, write is read at 1 and access at 5.
          if (!(flags & (1u << bit)) || dataSize - at < 4) continue;
          *value[bit] = static_cast<int32_t>(read32(data + at));
          *present[bit] = true;
          at += 4;
        }
      }
      *out = times;
      // The first "UT" record ends the search, even when it yields no times.
      return true;
    }
    if (dataSize > room) break;
    pos += EXTRA_HEADER_BYTES + dataSize;
  }
  return false;
}

uint64_t unixTimeToFileTimeTicks(int32_t seconds) {
  // Computed in signed 64-bit, so seconds before 1970 still give ticks after 1601. Zero seconds
  // gives 116444736000000000.
  return static_cast<uint64_t>(static_cast<int64_t>(seconds) * static_cast<int64_t>(TICKS_PER_SECOND) +
                               static_cast<int64_t>(TICKS_1601_TO_1970));
}

int classifyOpenFailure(const unsigned char* tail, std::size_t tailLength, uint64_t sourceSize) {
  if (tail == nullptr || tailLength < 4 || tailLength > sourceSize) return OPEN_FAILED_READ;
  // The scan starts at the last offset where four bytes fit and walks back to 0, so the end record
  // nearest the end of the source is taken.
  std::size_t i = tailLength - 4 + 1;
  while (i-- > 0) {
    const unsigned char* p = tail + i;
    if (p[0] != 'P' || p[1] != 'K' || p[2] != 5 || p[3] != 6) continue;
    // This is the record's offset in the whole source; tailLength is at most sourceSize, so the
    // subtraction cannot underflow.
    const uint64_t endPos = sourceSize - tailLength + i;
    // minizip takes an end record at offset 0 for a missing one.
    if (endPos == 0 || tailLength - i < END_RECORD_BYTES) return OPEN_FAILED_READ;
    // Compares this disk with the directory's disk, and the entries on this disk with the total;
    // any difference marks a multi-disk archive.
    const bool multiDisk = read16(p + 4) != 0 || read16(p + 6) != 0 || read16(p + 8) != read16(p + 10);
    // The directory's offset plus its size; a directory that ends past the end record cannot fit
    // before it.
    const uint64_t directoryEnd = static_cast<uint64_t>(read32(p + 16)) + read32(p + 12);
    if (multiDisk || endPos < directoryEnd) return OPEN_FAILED_LAYOUT;
    // A plausible single-disk record means minizip failed for another reason, which counts as a
    // read failure.
    return OPEN_FAILED_READ;
  }
  return OPEN_FAILED_READ;
}

}  // namespace zip
