/*
 * Tests splitUrlEntry, which splits one list entry into a URL and an optional Host value, and
 * isSafeHostValue. The table shows that leading bars and blanks are skipped, a bar or a single
 * blank ends the URL, further bars are skipped, and the host runs to the next bar with its blanks
 * kept. An empty host gives no Host header.
 */
#include "Net/portable/UrlEntrySplit.h"

#include <gtest/gtest.h>

using namespace net;

namespace {

struct SplitCase {
  const char* entry;
  const char* url;
  const char* host;  // null: no Host header
};

TEST(UrlEntrySplit, SplitsEveryEntryForm) {
  const SplitCase cases[] = {
      {"http://127.0.0.1/a", "http://127.0.0.1/a", nullptr},
      {"http://127.0.0.1/a| api.local", "http://127.0.0.1/a", " api.local"},  // blank kept
      {"http://127.0.0.1/a api.local", "http://127.0.0.1/a", "api.local"},
      {"http://127.0.0.1/a|api.local", "http://127.0.0.1/a", "api.local"},
      {"http://127.0.0.1/a|", "http://127.0.0.1/a", nullptr},
      {"http://127.0.0.1/a||", "http://127.0.0.1/a", nullptr},
      {"http://127.0.0.1/a|||api.local|rest", "http://127.0.0.1/a", "api.local"},
      {"| |http://127.0.0.1/a|api.local", "http://127.0.0.1/a", "api.local"},
      {"http://127.0.0.1/a  api.local", "http://127.0.0.1/a", " api.local"},
      {"http://127.0.0.1/a| api local |x", "http://127.0.0.1/a", " api local "},
      {"http://127.0.0.1/a  ", "http://127.0.0.1/a", " "},
      {"| | |", "", nullptr},
      {"", "", nullptr},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.entry);
    const UrlEntryParts parts = splitUrlEntry(c.entry);
    EXPECT_EQ(parts.url, c.url);
    // hasHost must be false exactly when the table has no host, so an empty override never sends
    // an empty header.
    EXPECT_EQ(parts.hasHost, c.host != nullptr);
    EXPECT_EQ(parts.host, c.host ? c.host : "");
  }
}

// Any CR or LF makes a value unusable, at the end too; a leading blank does not.
TEST(UrlEntrySplit, HostWithLineBreakIsUnsafe) {
  EXPECT_TRUE(isSafeHostValue(" api.local"));
  EXPECT_FALSE(isSafeHostValue("api.local\r\nX-Injected: 1"));
  EXPECT_FALSE(isSafeHostValue("api.local\nX: 1"));
  EXPECT_FALSE(isSafeHostValue("api.local\r"));
}

}  // namespace
