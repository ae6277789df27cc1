// The route list and the addresses in it: only well-formed blocks pass, so a hostile list
// can add routes for plain blocks at most, never a default route past the tunnel.
#include "iphelper/portable/RouteList.h"

#include <gtest/gtest.h>

#include <string>

#include "iphelper/portable/Ipv4Text.h"
#include "tests/support/AsciiText.h"
#include "tests/support/TestFiles.h"

namespace iphelper {
namespace {

struct AddressCase {
  const char* text;
  bool ok;
  uint32_t value;
};

TEST(Ipv4Text, TakesOnlyFourDecimalParts) {
  // Leading zeros read as decimal, 010 giving 10; signs, blanks, hex, a trailing quote or prefix,
  // more than three digits or a part over 255 are refused.
  const AddressCase cases[] = {
      {"1.0.1.0", true, 0x01000100u},        {"255.255.255.255", true, 0xFFFFFFFFu},
      {"0.0.0.0", true, 0},                  {"127.0.0.8", true, 0x7F000008u},
      {"010.1.1.1", true, 0x0A010101u},      {"256.1.1.1", false, 0},
      {"1.1.1", false, 0},                   {"1.1.1.1.1", false, 0},
      {"1..1.1", false, 0},                  {" 1.1.1.1", false, 0},
      {"1.1.1.1 ", false, 0},                {"-1.1.1.1", false, 0},
      {"+1.1.1.1", false, 0},                {"1.1.1.1\"", false, 0},
      {"0x7f.0.0.1", false, 0},              {"1111.1.1.1", false, 0},
      {"", false, 0},                        {"1.1.1.1/24", false, 0},
  };
  for (const AddressCase& c : cases) {
    // Preset so that a successful parse must really write the value.
    uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(parseIpv4(std::string(c.text), value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  uint32_t wide = 0;
  EXPECT_TRUE(parseIpv4(std::wstring(L"8.8.4.4"), wide));
  EXPECT_EQ(formatIpv4Wide(wide), L"8.8.4.4");
  // U+0664 is a digit in Unicode but not an ASCII one, so the address is refused.
  EXPECT_FALSE(parseIpv4(std::wstring(L"8.8.4.\x0664"), wide));  // an Arabic-Indic digit
  // Values are host order: 0x3A0E0000u prints as 58.14.0.0.
  EXPECT_EQ(formatIpv4(0x3A0E0000u), "58.14.0.0");
}

struct LineCase {
  const char* line;
  bool ok;
  uint32_t destination;
  uint32_t mask;
};

TEST(RouteList, LinesNameOneBlockOrAreSkipped) {
  const LineCase cases[] = {
      {"1.0.1.0/24", true, 0x01000100u, 0xFFFFFF00u},
      {"58.14.0.0/15", true, 0x3A0E0000u, 0xFFFE0000u},
      {"127.0.0.8/29", true, 0x7F000008u, 0xFFFFFFF8u},
      {"10.0.0.0/8", true, 0x0A000000u, 0xFF000000u},
      {"127.0.0.9/32", true, 0x7F000009u, 0xFFFFFFFFu},
      {" \t1.0.1.0/24\t ", true, 0x01000100u, 0xFFFFFF00u},
      {"1.0.1.0", false, 0, 0},             // no "/"
      {"0.0.0.0/0", false, 0, 0},           // the default route
      {"1.0.1.0/0", false, 0, 0},
      {"0.0.0.0/1", false, 0, 0},           // starts in "this network"
      {"128.0.0.0/1", true, 0x80000000u, 0x80000000u},
      {"16.0.0.0/4", true, 0x10000000u, 0xF0000000u},
      {"2.0.0.0/7", true, 0x02000000u, 0xFE000000u},
      {"3.0.0.0/7", false, 0, 0},           // host bits of a wide block
      {"128.0.0.0/0", false, 0, 0},
      {"0.0.0.0/8", false, 0, 0},           // "this network"
      {"224.0.0.0/8", false, 0, 0},         // multicast
      {"255.255.255.255/32", false, 0, 0},  // broadcast
      {"1.0.1.1/24", false, 0, 0},          // host bits set
      {"58.15.0.0/15", false, 0, 0},
      {"1.0.1.0/33", false, 0, 0},
      {"1.0.1.0/-8", false, 0, 0},
      {"1.0.1.0/024", false, 0, 0},
      {"1.0.1.0/24 extra", false, 0, 0},
      {"1.0.1.0 /24", false, 0, 0},
      {"1.0.1.0/24/24", false, 0, 0},
      {"300.0.1.0/24", false, 0, 0},
      {"1.0.1.0/ 24", false, 0, 0},
      {"\"1.0.1.0/24", false, 0, 0},
  };
  for (const LineCase& c : cases) {
    RouteEntry entry{0xDEAD, 0xBEEF};
    EXPECT_EQ(parseRouteLine(c.line, entry), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(entry.destination, c.destination) << c.line;
      EXPECT_EQ(entry.mask, c.mask) << c.line;
    }
  }
}

TEST(RouteList, PrefixMaskEnds) {
  // Prefixes of 0 or below give 0, and those of 32 or above give all ones.
  EXPECT_EQ(prefixMask(0), 0u);
  EXPECT_EQ(prefixMask(-3), 0u);
  EXPECT_EQ(prefixMask(1), 0x80000000u);
  EXPECT_EQ(prefixMask(24), 0xFFFFFF00u);
  EXPECT_EQ(prefixMask(32), 0xFFFFFFFFu);
  EXPECT_EQ(prefixMask(40), 0xFFFFFFFFu);
}

TEST(RouteList, FileWithByteOrderMarkAndMixedLineEnds) {
  const std::string file = "\xEF\xBB\xBF" "1.0.1.0/24\r\n58.14.0.0/15\n\n\r\n127.0.0.8/29\r1.0.2.0";
  RouteListParse parsed = parseRouteList(file);
  ASSERT_EQ(parsed.routes.size(), 3u);
  EXPECT_EQ(parsed.routes[0], (RouteEntry{0x01000100u, 0xFFFFFF00u}));
  EXPECT_EQ(parsed.routes[1], (RouteEntry{0x3A0E0000u, 0xFFFE0000u}));
  EXPECT_EQ(parsed.routes[2], (RouteEntry{0x7F000008u, 0xFFFFFFF8u}));
  EXPECT_EQ(parsed.skippedLines, 1u);  // the address without "/"
}

TEST(RouteList, HostileListsYieldOnlyTheirGoodBlocks) {
  struct Case {
    const char* name;
    std::string file;
    size_t routes;
  };
  std::string binary;
  // Since 131 is odd, i times 131 plus 7 runs through all 256 byte values, sixteen times over the
  // 4096 bytes.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xFF);
  // Each good block survives alone among noise; a line of 100000 digits is skipped without losing
  // the next, a block behind 70 blanks is refused as over-long, and a repeated block is kept once.
  const Case cases[] = {
      {"only non-printable bytes", std::string("\x00\x01\x02\xFF\xFE", 5), 0},
      {"binary noise", binary, 0},
      {"binary around a good line", binary + "\n127.0.0.16/29\n" + binary, 1},
      {"NUL inside a line", std::string("127.0.0.16/2\0" "9\n127.0.0.24/30\n", 29), 1},
      // The /0 and the low half are lines no list may hold; the high half alone is half the
      // address space, so the list is refused.
      {"default route and its halves", "0.0.0.0/0\n0.0.0.0/1\n128.0.0.0/1\n127.0.0.8/29\n", 0},
      {"over-long line", std::string(100000, '1') + "\n127.0.0.8/29\n", 1},
      {"over-long line of blanks and a block", std::string(70, ' ') + "127.0.0.8/29\n", 0},
      {"quotes and switches", "1.0.1.0/24\" -p\n/delete\n-p 1.0.1.0/24\n127.0.0.8/29\n", 1},
      {"duplicates", "127.0.0.8/29\n127.0.0.8/29\r\n127.0.0.8/29\n", 1},
  };
  for (const Case& c : cases) {
    RouteListParse parsed = parseRouteList(c.file);
    EXPECT_EQ(parsed.routes.size(), c.routes) << c.name;
    for (const RouteEntry& r : parsed.routes) {
      // Every kept route has a prefix of at least ROUTE_PREFIX_MIN and no host bits.
      EXPECT_GE(r.mask, prefixMask(ROUTE_PREFIX_MIN)) << c.name;
      EXPECT_EQ(r.destination & ~r.mask, 0u) << c.name;
    }
  }
}

// No line names a default route, but blocks can add up to one: a list covering half the
// address space or more is refused whole. Nested and repeated space counts once.
TEST(RouteList, AListCoveringHalfTheAddressSpaceOrMoreIsRefused) {
  auto halvings = [](int firstPrefix) {  // 128.0.0.0/1, 64.0.0.0/2 ... 1.0.0.0/8 from firstPrefix on
    std::string lines;
    for (int prefix = firstPrefix; prefix <= 8; ++prefix)
      lines += formatIpv4(0x80000000u >> (prefix - 1)) + "/" + std::to_string(prefix) + "\n";
    return lines;
  };
  // From /1 the blocks sum to 2^32 - 2^24; from /2 they sum to 2^31 - 2^24, just under half.
  const std::string halving = halvings(1);    // all but 0.0.0.0/8
  const std::string underHalf = halvings(2);  // 2^31 - 2^24
  std::string domestic;  // 4,096 blocks of /20 from 11.0.0.0: 2^24
  // Each /20 is 4096 addresses, so 4096 of them cover 2^24.
  for (uint32_t i = 0; i < 4096; ++i) domestic += formatIpv4(0x0B000000u + (i << 12)) + "/20\n";
  struct Case {
    const char* name;
    std::string file;
    uint64_t covered;
    bool refused;
  } cases[] = {
      {"eight halvings", halving, (uint64_t{1} << 32) - (uint64_t{1} << 24), true},
      {"the high half alone", "128.0.0.0/1\n", uint64_t{1} << 31, true},
      {"just under half", underHalf, (uint64_t{1} << 31) - (uint64_t{1} << 24), false},
      {"half again inside what is listed", underHalf + "64.0.0.0/3\n96.0.0.0/3\n32.0.0.0/4\n127.0.0.8/29\n",
       (uint64_t{1} << 31) - (uint64_t{1} << 24), false},
      {"half reached by blocks that overlap", underHalf + "64.0.0.0/3\n160.0.0.0/8\n",
       uint64_t{1} << 31, true},
      {"a domestic list", domestic, uint64_t{1} << 24, false},
      {"two domestic blocks", "1.0.1.0/24\n58.14.0.0/15\n", 256 + 131072, false},
  };
  for (const Case& c : cases) {
    const RouteListParse parsed = parseRouteList(c.file);
    EXPECT_EQ(parsed.coveredAddresses, c.covered) << c.name;
    EXPECT_EQ(parsed.refused, c.refused) << c.name;
    // A refused list yields no routes at all, not even its first blocks.
    EXPECT_EQ(parsed.routes.empty(), c.refused) << c.name;
  }
}

TEST(RouteList, StopsAtItsEntryCap) {
  std::string file;
  for (uint32_t i = 0; i < ROUTE_LIST_MAX_ENTRIES + 10; ++i)
    file += formatIpv4(0x0B000000u + (i << 8)) + "/24\n";  // 11.0.0.0/24 onwards
  // Lines past ROUTE_LIST_MAX_ENTRIES are dropped, ten of them here.
  EXPECT_EQ(parseRouteList(file).routes.size(), ROUTE_LIST_MAX_ENTRIES);
}

// The payload's lists name the demo blocks the local service serves, all on loopback.
TEST(RouteList, ShippedListsAreLoopbackBlocks) {
  struct Case {
    const char* file;
    size_t blocks;
  };
  for (const Case& c : {Case{"zhongguo.txt", 3}, Case{"dianxin.txt", 1}, Case{"liantong.txt", 1}}) {
    // Reads each list from the source tree; every block's first octet is 127, and no line is
    // skipped.
    RouteListParse parsed =
        parseRouteList(support::readBytes(DRELK_SOURCE_DIR L"/resources/payload/route/" + support::wide(c.file)));
    EXPECT_EQ(parsed.routes.size(), c.blocks) << c.file;
    EXPECT_EQ(parsed.skippedLines, 0u) << c.file;
    for (const RouteEntry& r : parsed.routes) EXPECT_EQ(r.destination >> 24, 127u) << c.file;
  }
}

}  // namespace
}  // namespace iphelper
