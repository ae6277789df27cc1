// The files the service hands out, read the way the client reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>

#include "core/portable/DesCbc.h"
#include "Net/portable/ListZipReply.h"
#include "Net/portable/PackedIni.h"
#include "Net/portable/PublicAddressPage.h"
#include "base/CodePage.h"
#include "core/Settings.h"
#include "tests/service/ServiceFixture.h"
#include "testtools/localservice/Md5.h"
#include "testtools/localservice/ServiceFiles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ZipWriter.h"

using namespace core;
using namespace support;

namespace {

using support::ZipMember;

// DRELK_SOURCE_DIR is joined as a wide literal, so shipped files are read from the source tree and
// not from the build output.
std::string readSourceFile(const wchar_t* relative) {
  return readBytes(DRELK_SOURCE_DIR L"/" + std::wstring(relative));
}

// Deciphers a packed settings file as the client does.
std::string unpackIni(const std::string& packed) {
  // desCrypt with true deciphers, the reverse of how RoadFixture writes the file. A negative
  // length means failure, which yields an empty text for the caller to parse.
  std::vector<uint8_t> plain(packed.size() + 8);
  const int32_t n = desCrypt(reinterpret_cast<const uint8_t*>(packed.data()), plain.data(),
                             static_cast<int32_t>(packed.size()),
                             Settings::get().packedIniKey.c_str(), true);
  if (n < 0) return std::string();
  return std::string(reinterpret_cast<const char*>(plain.data()), static_cast<size_t>(n));
}

std::vector<std::string> namesOf(const std::vector<ZipMember>& members) {
  std::vector<std::string> names;
  for (const ZipMember& m : members) names.push_back(m.name);
  return names;
}

class DownloadsTest : public ServiceFixture {};

// The served archive must equal the service's prebuilt bytes and hold exactly one entry, whose
// document matches the one built from the demo data.
TEST_F(DownloadsTest, ListArchiveHoldsTheServerListDocument) {
  const std::string archive = download(localservice::PATH_LIST_ZIP);
  EXPECT_EQ(archive, service.files().listZip);
  const auto members = support::readZip(archive);
  ASSERT_TRUE(members.has_value());
  ASSERT_EQ(namesOf(*members), std::vector<std::string>{localservice::LIST_ZIP_ENTRY});
  const auto document = net::readListDocument((*members)[0].bytes);
  ASSERT_TRUE(document.has_value());
  EXPECT_EQ(*document, localservice::listDocument(service.data()));
}

// The served file gives a 5000 ms time-out and a single URL, this service's slot-0 path.
TEST_F(DownloadsTest, PackedSettingsFileNamesThisServiceUrlTable) {
  const net::PackedIni ini =
      net::readPackedIni(unpackIni(download(localservice::PATH_PACKED_INI)));
  ASSERT_TRUE(ini.parsed);
  EXPECT_EQ(ini.version, service.data().iniVersion);
  EXPECT_EQ(ini.timeoutMs, 5000);
  EXPECT_EQ(ini.urls, std::vector<std::string>{slotUrl(0)});
}

// The shipped file has to decipher to exactly the JSON text kept beside the tools, at version 1,
// naming the default service port. A client that has not downloaded a newer file therefore reaches
// a local service on that port.
TEST_F(DownloadsTest, ShippedPackedSettingsFileIsItsSourceEnciphered) {
  const std::string text = unpackIni(readSourceFile(L"resources/payload/Drelk.ini"));
  const net::PackedIni ini = net::readPackedIni(text);
  ASSERT_TRUE(ini.parsed) << text;
  EXPECT_EQ(ini.version, 1);
  EXPECT_EQ(ini.timeoutMs, 5000);
  const std::string geturls = "http://127.0.0.1:" +
                              std::to_string(localservice::DEFAULT_SERVICE_PORT) +
                              localservice::pathOfSlot(0);
  EXPECT_EQ(ini.urls, std::vector<std::string>{geturls});
  EXPECT_EQ(text, readSourceFile(L"testtools/packedini/Drelk.ini.json"));
}

TEST_F(DownloadsTest, PacArchiveHoldsBothScriptsNamingTheEngineProxy) {
  const std::string archive = download(localservice::PATH_PAC_ZIP);
  // The archive's digest must equal the one the service's links announce, so a client checking the
  // digest accepts the download.
  EXPECT_EQ(localservice::md5Hex(archive), service.links().pacZipMd5);
  const auto members = support::readZip(archive);
  ASSERT_TRUE(members.has_value());
  ASSERT_EQ(namesOf(*members), (std::vector<std::string>{"all.pac", "part.pac"}));
  for (const ZipMember& script : *members) {
    EXPECT_NE(script.bytes.find("function FindProxyForURL(url, host)"), std::string::npos);
    EXPECT_NE(script.bytes.find(std::string("return \"") + localservice::PAC_PROXY),
              std::string::npos);
    EXPECT_NE(script.bytes.find("\"HTTP://127.0.0.1\""), std::string::npos);
  }
  // Only the partial script lets domestic addresses go direct.
  EXPECT_EQ((*members)[0].bytes.find("isDomestic(v)"), std::string::npos);
  EXPECT_NE((*members)[1].bytes.find("isDomestic(v)"), std::string::npos);
}

TEST_F(DownloadsTest, RouteArchiveHoldsLoopbackBlocksInTheShippedForm) {
  const auto members = support::readZip(download(localservice::PATH_ROUTE_ZIP));
  ASSERT_TRUE(members.has_value());
  ASSERT_EQ(namesOf(*members),
            (std::vector<std::string>{"zhongguo.txt", "dianxin.txt", "liantong.txt"}));
  const std::regex block("127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}/(8|9|[12]\\d|3[0-2])");
  for (const ZipMember& list : *members) {
    // Each list starts with the UTF-8 byte-order mark and ends with CRLF, which the line loop
    // below relies on.
    ASSERT_EQ(list.bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << list.name;
    const std::string body = list.bytes.substr(3);
    ASSERT_GE(body.size(), 2u);
    EXPECT_EQ(body.substr(body.size() - 2), "\r\n") << list.name;
    size_t lines = 0;
    // The scan advances past each CRLF. Because the body ends in CRLF, at lands exactly on
    // body.size(), and any trailing text without a CRLF fails the ASSERT_NE.
    for (size_t at = 0; at < body.size(); ++lines) {
      const size_t end = body.find("\r\n", at);
      ASSERT_NE(end, std::string::npos);
      EXPECT_TRUE(std::regex_match(body.substr(at, end - at), block)) << list.name;
      at = end + 2;
    }
    EXPECT_GT(lines, 0u);
  }
}

TEST_F(DownloadsTest, PublicAddressPageGivesTheProviderText) {
  const std::string page = download(localservice::PATH_PUBLIC_ADDRESS);
  ASSERT_FALSE(page.empty());
  // The client reads the page in the system's ANSI code page.
  const auto provider = net::cutPublicAddress(base::ansiToUtf16(page));
  ASSERT_TRUE(provider.has_value()) << page;
  EXPECT_EQ(*provider, L"Drelk local service (loopback)");
}

TEST_F(DownloadsTest, PageSlotsServePagesAndUnknownPathsAreMissing) {
  // Each of these slots serves an HTML page containing the word registered for its path, looked up
  // through findServicePath.
  for (int slot = 15; slot <= 22; ++slot) {
    const std::string path = localservice::pathOfSlot(slot);
    const std::string page = download(path);
    EXPECT_NE(page.find("<html>"), std::string::npos) << path;
    EXPECT_NE(page.find(localservice::findServicePath(path)->word), std::string::npos) << path;
  }
  // An unknown path answers 404 with no reply document at all, not a JSON error.
  const Exchange missing = postBody(service.url("/files/none.zip"), std::string(), false);
  EXPECT_EQ(missing.httpStatus, 404);
  EXPECT_FALSE(missing.replied);
}

// These are the digests that MD5 defines for the empty input and for "abc".
TEST(Md5Hex, KnownDigests) {
  EXPECT_EQ(localservice::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(localservice::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
