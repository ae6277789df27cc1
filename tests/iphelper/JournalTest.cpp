// The journal's text form: what one run wrote, the next start reads back.
#include "iphelper/portable/Journal.h"

#include <gtest/gtest.h>

namespace iphelper {
namespace {

// Holds a static DNS setting whose second server is NO_DNS_SERVER and two routes, the second with
// 0xFFFFFFFF as its last number, so the text must carry the whole unsigned 32-bit range.
Journal sampleJournal() {
  Journal j;
  j.dnsChanged = true;
  j.dnsInterface = 12;
  j.savedDns = DnsSetting{false, 0xC0A80101u, NO_DNS_SERVER};
  j.routes.push_back(JournalRoute{0x01000100u, 0xFFFFFF00u, 0xC0A80101u, 12, 4, 3, 25});
  j.routes.push_back(JournalRoute{0x7F000008u, 0xFFFFFFF8u, 0x7F000001u, 1, 3, 3, 0xFFFFFFFFu});
  return j;
}

TEST(Journal, RoundTrip) {
  const Journal written = sampleJournal();
  const std::string text = formatJournal(written);
  EXPECT_EQ(text,
            "drelk-iphelper-journal 1\n"
            "dns 12 static 192.168.1.1 -\n"
            "route 1.0.1.0 255.255.255.0 192.168.1.1 12 4 3 25\n"
            "route 127.0.0.8 255.255.255.248 127.0.0.1 1 3 3 4294967295\n");
  Journal read;
  ASSERT_TRUE(parseJournal(text, read));
  EXPECT_TRUE(read.dnsChanged);
  EXPECT_EQ(read.dnsInterface, 12u);
  EXPECT_EQ(read.savedDns, written.savedDns);
  EXPECT_EQ(read.routes, written.routes);
}

TEST(Journal, DhcpAndEmpty) {
  Journal j;
  j.dnsChanged = true;
  j.savedDns = DnsSetting{true, NO_DNS_SERVER, NO_DNS_SERVER};
  Journal read;
  ASSERT_TRUE(parseJournal(formatJournal(j), read));
  EXPECT_TRUE(read.savedDns.fromDhcp);
  ASSERT_TRUE(parseJournal(formatJournal(Journal()), read));
  EXPECT_TRUE(read.empty());
}

TEST(Journal, DamagedTextKeepsWhatStillReads) {
  const std::string text =
      "drelk-iphelper-journal 1\r\n"
      "route 1.0.1.0 255.255.255.0 192.168.1.1 12 4 3 25\r\n"
      "route 1.0.2.0 255.255.255.0 192.168.1.1 12 4 3\n"        // a field short
      "route 1.0.3.0 255.255.255.0 192.168.1.1 12 4 3 99999999999\n"
      "dns x static - -\n"
      "noise\n"
      "route 1.0.4.0 255.255.255.0 192.168.1.1 12 4 3 25";      // cut off before its line end
  Journal read;
  ASSERT_TRUE(parseJournal(text, read));
  ASSERT_EQ(read.routes.size(), 2u);
  EXPECT_EQ(read.routes[1].destination, 0x01000400u);
  EXPECT_FALSE(read.dnsChanged);
  // A wrong first line refuses the whole text and leaves the journal empty, though it held two
  // routes from the parse above.
  EXPECT_FALSE(parseJournal("something else\nroute 1.0.1.0 255.255.255.0 1.1.1.1 1 1 1 1\n", read));
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(parseJournal("", read));
}

}  // namespace
}  // namespace iphelper
