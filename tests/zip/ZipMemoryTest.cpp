// Piecewise extraction into memory: the turns of ZIP_MORE and ZIP_OK, the byte counts,
// and streams that end early, fail their CRC or declare too much; and an entry read whole.
#include <gtest/gtest.h>

#include "tests/support/ZipWriter.h"
#include "tests/support/ZipReading.h"

using namespace zip;

namespace {

using namespace support;

// Each case lists the byte count of every ZIP_MORE call, then expects one ZIP_OK with nothing
// delivered. For example, pieces of 40 over 100 bytes give 40, 40, 20, then OK. The empty entry
// has no counts: its first call already returns ZIP_OK.
TEST(ZipMemory, PiecesComeInTurnsUntilOkWithNothing) {
  std::string hundred;
  // The bytes are 0, 7, 14 and so on, cut to char, so every position differs from its neighbours
  // and a repeated or shifted piece cannot compare equal.
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>(i * 7);
  // The same 100 bytes go in once deflated and once through storedEntry, so both extraction paths
  // are checked against one expected string.
  MemoryZip zip(buildZip({{"deflated", hundred}, storedEntry("stored", hundred), {"empty", ""}}));
  ASSERT_TRUE(zip);
  struct Case {
    int32_t index;
    uint32_t piece;
    std::vector<uint32_t> counts;  // delivered by each ZIP_MORE, then ZIP_OK with none
  } cases[] = {
      {0, 100, {100}}, {0, 40, {40, 40, 20}}, {1, 100, {100}}, {1, 40, {40, 40, 20}}, {1, 1000, {100}}, {2, 16, {}},
  };
  // Case {1, 1000} shows that a piece larger than the entry still ends with a ZIP_MORE carrying
  // all 100 bytes, and only the next call returns ZIP_OK.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.index << ", pieces of " << c.piece);
    std::string got, buffer(c.piece, '\0');
    for (uint32_t expected : c.counts) {
      uint32_t delivered = 0;
      ASSERT_EQ(ZipExtractEntry(zip.get(), c.index, &buffer[0], c.piece, ZIP_MODE_MEMORY, &delivered), ZIP_MORE);
      EXPECT_EQ(delivered, expected);
      got.append(buffer, 0, delivered);
    }
    // delivered starts at 99, so the check proves the final call writes zero rather than leaving
    // the value untouched.
    uint32_t delivered = 99;
    EXPECT_EQ(ZipExtractEntry(zip.get(), c.index, &buffer[0], c.piece, ZIP_MODE_MEMORY, &delivered), ZIP_OK);
    EXPECT_EQ(delivered, 0u);
    EXPECT_EQ(got, c.index == 2 ? std::string() : hundred);
  }
}

// Every broken entry must give ZIP_ERR_INFLATE at both piece sizes. The honest entry at the end
// shows that the same builder yields a good read.
TEST(ZipMemory, BrokenStreamsFailInsteadOfDeliveringShortData) {
  const std::string list = R"({"status":200,"list":[{"id":1,"name":"line one"},{"id":2,"name":"line two"}]})";
  const std::string packed = deflateRaw(list);
  // The caller gives the bytes, the declared size and the CRC separately, so each case can make
  // one of them disagree with the data.
  auto rawEntry = [&](std::string data, uint32_t size, uint32_t crc, bool deflate = true) {
    ZipEntry entry{"list.json", data};
    entry.raw = true;
    entry.deflate = deflate;
    entry.declaredSize = size;
    entry.declaredCrc = crc;
    return entry;
  };
  const uint32_t size = static_cast<uint32_t>(list.size());
  // An entry that truly inflates to one byte more than the cap: only the reader's own
  // check of the declared size refuses it.
  ZipEntry pastTheCap = [&] {
    // Zeros deflate to a short stream, so the archive stays small while the inflated size passes
    // the cap by one byte.
    const std::string zeros(ZIP_MEMORY_ENTRY_MAX_BYTES + 1, '\0');
    return rawEntry(deflateRaw(zeros), static_cast<uint32_t>(zeros.size()), crcOf(zeros));
  }();
  struct Case {
    const char* what;
    ZipEntry entry;
  } cases[] = {
      {"deflate stream ends before the declared size", rawEntry(packed, size + 10, crcOf(list))},
      {"stored data ends before the declared size", rawEntry(list, size + 10, crcOf(list), false)},
      {"compressed data cut short", rawEntry(packed.substr(0, packed.size() / 2), size, crcOf(list))},
      {"CRC differs", rawEntry(packed, size, crcOf(list) ^ 0x80)},
      {"declared size above the cap", rawEntry(packed, ZIP_MEMORY_ENTRY_MAX_BYTES + 1, crcOf(list))},
      {"data that truly inflates past the cap", pastTheCap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryZip zip(buildZip({c.entry}));
    ASSERT_TRUE(zip);
    // list.size() + 10 covers even the largest declared size of these small cases in one call,
    // while 16 forces many ZIP_MORE turns. The failure must show either way.
    for (uint32_t piece : {static_cast<uint32_t>(list.size() + 10), 16u}) {
      SCOPED_TRACE(piece);
      int32_t result = ZIP_OK;
      readEntry(zip.get(), 0, &result, piece);
      EXPECT_EQ(result, ZIP_ERR_INFLATE);
    }
  }
  // The same packed bytes with the true size and CRC read back whole in 16-byte pieces. So each
  // failure above comes from the one field that was changed.
  MemoryZip sound(buildZip({rawEntry(packed, size, crcOf(list))}));
  // result starts as the failure code, so ZIP_OK proves the read set it.
  int32_t result = ZIP_ERR_INFLATE;
  EXPECT_EQ(readEntry(sound.get(), 0, &result, 16), list);
  EXPECT_EQ(result, ZIP_OK);
}

// The archive holds a 300000-byte program, an empty entry and an entry declaring 10 bytes more
// than it inflates to. Index 3 does not exist.
TEST(ZipMemory, AnEntryIsReadWholeUpToTheCallersCap) {
  const std::string program(300000, 'P');
  const std::string list = R"({"list":[]})";
  ZipEntry endsEarly{"list.json", deflateRaw(list)};
  endsEarly.raw = true;
  endsEarly.declaredSize = static_cast<uint32_t>(list.size()) + 10;
  endsEarly.declaredCrc = crcOf(list);
  MemoryZip zip(buildZip({{"DrelkIP.exe", program}, {"empty", ""}, endsEarly}));
  ASSERT_TRUE(zip);
  // bytes starts non-empty to show that a successful read replaces its contents rather than
  // appending to them.
  std::string bytes = "left over";
  EXPECT_EQ(ZipReadEntry(zip.get(), 0, static_cast<uint32_t>(program.size()), bytes), ZIP_OK);
  EXPECT_EQ(bytes, program);
  // A cap of 0 is enough for an empty entry.
  EXPECT_EQ(ZipReadEntry(zip.get(), 1, 0, bytes), ZIP_OK);
  EXPECT_EQ(bytes, "");
  // A cap one byte below the entry's size is refused with ZIP_ERR_ARGS, and bytes is left empty.
  EXPECT_EQ(ZipReadEntry(zip.get(), 0, static_cast<uint32_t>(program.size()) - 1, bytes), ZIP_ERR_ARGS);
  EXPECT_EQ(bytes, "");
  // A stream that ends early also leaves bytes empty instead of holding the short data.
  EXPECT_EQ(ZipReadEntry(zip.get(), 2, 1024, bytes), ZIP_ERR_INFLATE);
  EXPECT_EQ(bytes, "");
  // Index 3 is past the three entries.
  EXPECT_EQ(ZipReadEntry(zip.get(), 3, 1024, bytes), ZIP_ERR_ARGS);
}

}  // namespace
