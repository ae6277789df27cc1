/*
 * Tests SkinArchive against ZIP blocks that makeZip builds in memory. The fixture opens one
 * three-member archive before each test, and the plain TESTs build their own blocks. Lookup
 * ignores case and treats a backslash as a slash, but still needs the whole member name. The tests
 * also cover empty members, blocks that are not whole archives, a per-member size cap and damaged
 * member data. Where a failed readFile is checked further, `out` is expected to come back empty.
 */
#include "windowkit/SkinArchive.h"

#include <gtest/gtest.h>

#include "tests/support/ZipWriter.h"

using namespace support;

namespace {

const std::string VIEW_XML = "<Window size=\"600,200\" />";
const std::string IMAGE_BYTES(3000, 'x');

class SkinArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // empty.txt is a zero-length member, so a successful empty read can be told apart from a
    // failed one.
    bytes_ = makeZip({{"View.xml", VIEW_XML}, {"img/Btn.png", IMAGE_BYTES}, {"empty.txt", ""}});
    ASSERT_FALSE(bytes_.empty());
    ASSERT_TRUE(archive_.open(bytes_.data(), bytes_.size()));
  }
  // bytes_ is declared before archive_, so it is destroyed after it, and the opened block stays
  // alive as long as the archive does.
  std::string bytes_;
  windowkit::SkinArchive archive_;
};

TEST_F(SkinArchiveTest, FindsMembersWithoutRegardToCaseOrSlash) {
  // Each asked name differs from the stored name only in letter case or slash direction.
  const struct {
    const char* asked;
    const std::string* expected;
  } cases[] = {
      {"View.xml", &VIEW_XML},       {"view.xml", &VIEW_XML},          {"VIEW.XML", &VIEW_XML},
      {"img/btn.png", &IMAGE_BYTES},   {"IMG\\BTN.PNG", &IMAGE_BYTES},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(archive_.readFile(c.asked, out)) << c.asked;
    EXPECT_EQ(*c.expected, out) << c.asked;
  }
}

TEST_F(SkinArchiveTest, EmptyMemberReadsAsEmpty) {
  // `out` starts out non-empty, so the test proves readFile overwrote it rather than leaving it
  // alone.
  std::string out = "stale";
  EXPECT_TRUE(archive_.readFile("EMPTY.TXT", out));
  EXPECT_TRUE(out.empty());
}

TEST_F(SkinArchiveTest, NamesThatAreNotWholeMembersAreNotFound) {
  // Each name is a prefix, a suffix, a bare file or folder name, empty, or has a trailing slash,
  // so none names a whole member.
  for (const char* name : {"View", "iew.xml", "Btn.png", "img", "", "View.xml/"}) {
    std::string out = "stale";
    EXPECT_FALSE(archive_.readFile(name, out)) << name;
    EXPECT_TRUE(out.empty()) << name;
  }
}

TEST(SkinArchive, RefusesBlocksThatAreNotArchives) {
  std::string whole = makeZip({{"View.xml", VIEW_XML}});
  const std::string cases[] = {
      std::string(),
      std::string("not a zip archive at all"),
      whole.substr(0, whole.size() / 2),  // the central directory is cut off
      whole.substr(0, whole.size() - 10),
  };
  for (const std::string& block : cases) {
    windowkit::SkinArchive archive;
    // An empty block is passed as nullptr with size zero, and readFile after a refused open must
    // also fail.
    EXPECT_FALSE(archive.open(block.empty() ? nullptr : block.data(), block.size()))
        << block.size();
    std::string out;
    EXPECT_FALSE(archive.readFile("View.xml", out));
  }
}

TEST(SkinArchive, RefusesMemberLargerThanCap) {
  // The member is one byte over the cap, and small.bin shows that the refusal applies to that
  // member only, not to the archive.
  std::string big(windowkit::SKIN_FILE_MAX_BYTES + 1, '\0');
  std::string bytes = makeZip({{"big.bin", big}, {"small.bin", "ok"}});
  windowkit::SkinArchive archive;
  ASSERT_TRUE(archive.open(bytes.data(), bytes.size()));
  std::string out;
  EXPECT_FALSE(archive.readFile("big.bin", out));
  EXPECT_TRUE(archive.readFile("small.bin", out));
  EXPECT_EQ("ok", out);
}

TEST(SkinArchive, RefusesMemberWhoseBytesAreDamaged) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += std::to_string(i * 7919) + ",";
  std::string bytes = makeZip({{"View.xml", text}});
  // The local header is 30 bytes, then the name, then (no extra field) the data.
  ASSERT_EQ(0, bytes.compare(0, 4, "PK\x03\x04"));
  // Here dataStart is 30 + 8 = 38, so bytes 58 to 97 are inverted. The central directory is
  // untouched, so open still succeeds and only the member read fails.
  const size_t dataStart = 30 + strlen("View.xml");
  for (size_t i = dataStart + 20; i < dataStart + 60; ++i) bytes[i] = static_cast<char>(~bytes[i]);
  windowkit::SkinArchive archive;
  ASSERT_TRUE(archive.open(bytes.data(), bytes.size()));
  std::string out;
  EXPECT_FALSE(archive.readFile("View.xml", out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
