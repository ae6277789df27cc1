#pragma once
// The ZIP records the reader interprets itself on top of minizip: Windows attributes
// from an entry's external attributes, the "UT" extended timestamp of a local extra
// field, and the reason an archive could not be opened.
#include <cstddef>
#include <cstdint>

namespace zip {

// Windows file attributes of an entry from its 32-bit external attributes. Archives
// made on Windows leave the upper 16 bits (a Unix mode) zero, which reads as no owner
// write permission: such entries are read-only.
uint32_t windowsAttributes(uint32_t externalAttributes);

// The times of a "UT" record, Unix seconds (UTC); each counts only when its flag is set.
struct ExtendedTimes {
  bool hasWrite = false;
  bool hasAccess = false;
  bool hasCreation = false;
  int32_t write = 0;
  int32_t access = 0;
  int32_t creation = 0;
};

// Walks a local extra field record by record, never past its end, to the first "UT"
// record. False when the field holds none.
bool findExtendedTimes(const unsigned char* extra, std::size_t length, ExtendedTimes* out);

// FILETIME ticks (100 ns since 1601) of the same instant as a Unix time.
uint64_t unixTimeToFileTimeTicks(int32_t seconds);

// Results of an open that failed on the archive itself.
constexpr int OPEN_FAILED_READ = -1;     // no end record, or a read or seek fell short
constexpr int OPEN_FAILED_LAYOUT = -103; // a multi-disk layout, or a directory that does not fit

constexpr std::size_t END_RECORD_BYTES = 22;
// The end record sits in the last bytes: itself plus a comment of up to 65535 bytes.
constexpr std::size_t END_SEARCH_MAX_BYTES = 0xFFFF + END_RECORD_BYTES;

// Tells why minizip refused an archive, from `tail`: the last `tailLength` bytes (at
// most END_SEARCH_MAX_BYTES) of a source of `sourceSize` bytes.
int classifyOpenFailure(const unsigned char* tail, std::size_t tailLength, uint64_t sourceSize);

}  // namespace zip
