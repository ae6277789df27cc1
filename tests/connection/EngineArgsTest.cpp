// The engine's command line, the words read from its output, and the watchdog's
// command line, as tables of cases.
#include <gtest/gtest.h>

#include "base/portable/ArgumentQuote.h"
#include "connection/portable/EngineArgs.h"
#include "connection/portable/EngineOutput.h"
#include "monitor/portable/MonitorArgs.h"

using namespace connection;

namespace {

EngineArgsInput lineWith(std::vector<std::wstring> hosts, int32_t port = 8388,
                         const wchar_t* method = L"aes-256-gcm") {
  EngineArgsInput input;
  input.line.hosts = std::move(hosts);
  input.line.port = port;
  input.line.method = method;
  input.key = L"vpn_demo_pw";
  input.user = L"vpn_demo";
  return input;
}

}  // namespace

TEST(EngineArgs, TheEnginesCommandLineAsItStands) {
  std::wstring args;
  EngineArgsInput input = lineWith({L"127.0.0.11", L"127.0.0.12", L"127.0.0.13"});
  input.nowSeconds = 5;  // 5 mod 3: the host at index 2
  ASSERT_EQ(buildEngineArgs(input, args), EngineArgsError::NONE);
  // nowSeconds modulo the three hosts picks index 2; note the leading blank and the double blank
  // after the port.
  EXPECT_EQ(args, L" -p 8388  -s 127.0.0.13 -b 127.0.0.1 -l 1080 -u -k vpn_demo_pw -m aes-256-gcm -e vpn_demo -w 1081 -v");
  input.preVista = true;
  input.clientPid = 4242;
  input.outputHandle = 0x1F4;
  ASSERT_EQ(buildEngineArgs(input, args), EngineArgsError::NONE);
  // The last 17 characters: the handle 0x1F4 is written in decimal as 500, after the client id.
  EXPECT_EQ(args.substr(args.size() - 17), L"-v -P 4242 -H 500");
}

// Twelve hosts with multiIp: exactly the first ten appear as -s switches between -p and -b; hosts
// 11 and 12 are dropped.
TEST(EngineArgs, UseAllLinePassesTheFirstTenHostsInOrder) {
  std::vector<std::wstring> hosts;
  for (int i = 1; i <= 12; ++i) hosts.push_back(L"127.0.0." + std::to_wstring(i));
  EngineArgsInput input = lineWith(hosts);
  input.line.multiIp = true;
  std::wstring args;
  ASSERT_EQ(buildEngineArgs(input, args), EngineArgsError::NONE);
  std::wstring expected;
  for (int i = 1; i <= 10; ++i) expected += L" -s 127.0.0." + std::to_wstring(i);
  EXPECT_NE(args.find(L" -p 8388 " + expected + L" -b "), std::wstring::npos) << args;
}

// Hosts with a blank, a quote, a leading dash or no text are refused; methods are also refused for
// a tab, a dot, a letter outside ASCII or one unit over ENGINE_METHOD_MAX_CHARS, while exactly
// that many units pass.
TEST(EngineArgs, NothingFromTheServiceAddsASwitch) {
  struct Case {
    const char* name;
    EngineArgsInput input;
    EngineArgsError error;
  } cases[] = {
      {"no address", lineWith({}), EngineArgsError::MISSING_ADDRESS},
      {"empty host", lineWith({L""}), EngineArgsError::BAD_HOST},
      {"host with a blank and a switch", lineWith({L"127.0.0.1 -x 9"}), EngineArgsError::BAD_HOST},
      {"host that is a switch", lineWith({L"-k"}), EngineArgsError::BAD_HOST},
      {"host with a quote", lineWith({L"a\"b"}), EngineArgsError::BAD_HOST},
      {"port 0", lineWith({L"127.0.0.1"}, 0), EngineArgsError::BAD_PORT},
      {"port 65536", lineWith({L"127.0.0.1"}, 65536), EngineArgsError::BAD_PORT},
      {"method with a switch", lineWith({L"127.0.0.1"}, 8388, L"aes-256-gcm -v"), EngineArgsError::BAD_METHOD},
      {"method that is a switch", lineWith({L"127.0.0.1"}, 8388, L"-v"), EngineArgsError::BAD_METHOD},
      {"method with a quote", lineWith({L"127.0.0.1"}, 8388, L"rc4\"-v"), EngineArgsError::BAD_METHOD},
      {"method with a tab", lineWith({L"127.0.0.1"}, 8388, L"rc4\tmd5"), EngineArgsError::BAD_METHOD},
      {"method with a dot", lineWith({L"127.0.0.1"}, 8388, L"aes.cfb"), EngineArgsError::BAD_METHOD},
      {"method with a letter outside ASCII", lineWith({L"127.0.0.1"}, 8388, L"aes-256-cf\u0431"),
       EngineArgsError::BAD_METHOD},
      {"empty method", lineWith({L"127.0.0.1"}, 8388, L""), EngineArgsError::BAD_METHOD},
      {"method over its cap", lineWith({L"127.0.0.1"}, 8388, std::wstring(ENGINE_METHOD_MAX_CHARS + 1, L'a').c_str()),
       EngineArgsError::BAD_METHOD},
      {"method at its cap", lineWith({L"127.0.0.1"}, 8388, std::wstring(ENGINE_METHOD_MAX_CHARS, L'a').c_str()),
       EngineArgsError::NONE},
      {"host name", lineWith({L"line-3.example.test"}), EngineArgsError::NONE},
  };
  for (const Case& c : cases) {
    std::wstring args;
    EXPECT_EQ(buildEngineArgs(c.input, args), c.error) << c.name;
  }
  // An empty key on an otherwise valid line is refused on its own.
  EngineArgsInput noKey = lineWith({L"127.0.0.1"});
  noKey.key.clear();
  std::wstring args;
  EXPECT_EQ(buildEngineArgs(noKey, args), EngineArgsError::NO_KEY);
}

// Lines of older servers carry methods newer engines dropped: they reach the engine,
// which answers for them itself.
TEST(EngineArgs, AnyMethodOfSafeCharactersReachesTheEngine) {
  // Even a cut name such as aes-256-c and an upper-case name with underscores pass, placed
  // verbatim between -m and -e.
  for (const wchar_t* method : {L"rc4-md5", L"rc4", L"table", L"des-cfb", L"idea-cfb", L"cast5-cfb", L"seed-cfb",
                                L"rc2-cfb", L"aes-256-cfb8", L"aes-128-ofb", L"salsa20", L"AES_256_CFB",
                                L"aes-256-c", L"xchacha20-ietf-poly1305"}) {
    std::wstring args;
    ASSERT_EQ(buildEngineArgs(lineWith({L"127.0.0.1"}, 8388, method), args), EngineArgsError::NONE) << method;
    EXPECT_NE(args.find(std::wstring(L" -m ") + method + L" -e "), std::wstring::npos) << args;
  }
}

// Quoted only when empty or holding a blank; backslashes are doubled only before a quote or the
// closing quote, so `ends\` stays as it is while `a b\` ends in four backslashes and a quote.
TEST(EngineArgs, KeyAndUserAreQuotedByWindowsRules) {
  struct Case {
    const wchar_t* text;
    const wchar_t* quoted;
  } cases[] = {
      {L"plain", L"plain"},
      {L"", L"\"\""},
      {L"two words", L"\"two words\""},
      {L"x -m rc4-md5", L"\"x -m rc4-md5\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"ends\\", L"ends\\"},
      {L"a b\\", L"\"a b\\\\\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(base::quoteArgumentIfNeeded(c.text), c.quoted) << c.text;
  EngineArgsInput input = lineWith({L"127.0.0.1"});
  input.user = L"u -w 9";
  std::wstring args;
  ASSERT_EQ(buildEngineArgs(input, args), EngineArgsError::NONE);
  // The quoted user keeps its own -w 9 from reading as a switch; the real -w 1081 follows it.
  EXPECT_NE(args.find(L"-e \"u -w 9\" -w 1081 -v"), std::wstring::npos) << args;
}

// Only lower-case "listening" counts as ready; "quit" in any case counts as the stop word only
// where a line begins, and inside a line it is engine output.
TEST(EngineOutput, WordsInReadsAsTheEngineAndTheClientWriteThem) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    bool ready, remoteError, stop;
  } cases[] = {
      {"ready", {" 2026 INFO: listening at 127.0.0.1:1080\n"}, true, false, false},
      {"ready with a capital is not the word", {"Listening\n"}, false, false, false},
      {"ready cut between reads", {"INFO: liste", "ning at\n"}, true, false, false},
      {"remote error", {"ERROR: remote connect to out side error\n"}, false, true, false},
      {"stop word alone", {"quit"}, false, false, true},
      {"stop word in capitals", {"QUIT"}, false, false, true},
      {"stop word after engine output", {"INFO: listening at 1080\nquit"}, true, false, true},
      {"stop word before engine output", {"quit 2026 INFO: x\n"}, false, false, true},
      {"stop word cut between reads", {"INFO: a\nqu", "it"}, false, false, true},
      {"stop word inside a line is engine output", {"INFO: users quit\n"}, false, false, false},
  };
  for (const Case& c : cases) {
    EngineOutputScanner scanner;
    EngineWords seen;
    // A word may be split between reads, so each read's flags are OR'd into seen.
    for (const std::string& read : c.reads) {
      const EngineWords w = scanner.feed(read);
      seen.ready |= w.ready;
      seen.remoteError |= w.remoteError;
      seen.stop |= w.stop;
    }
    EXPECT_EQ(seen.ready, c.ready) << c.name;
    EXPECT_EQ(seen.remoteError, c.remoteError) << c.name;
    EXPECT_EQ(seen.stop, c.stop) << c.name;
  }
}

// The first token is taken as the program name, so "1234 5678" leaves one id and fails like "
// 1234"; ids must be non-zero and fit 32 bits, so 4294967295 passes and 4294967296 fails.
TEST(MonitorArgs, TwoProcessIdsAfterTheProgramName) {
  struct Case {
    const wchar_t* line;
    bool ok;
    uint32_t client, engine;
  } cases[] = {
      {L" 1234 5678", true, 1234, 5678},
      {L"DrelkMonitor.exe 1234 5678", true, 1234, 5678},
      {L" 4294967295 1", true, 4294967295u, 1},
      {L"", false, 0, 0},
      {L" 1234", false, 0, 0},
      {L" 1234 5678 9", false, 0, 0},
      {L" 12a4 5678", false, 0, 0},
      {L" 0 5678", false, 0, 0},
      {L" 4294967296 1", false, 0, 0},
      {L"1234 5678", false, 0, 0},
  };
  for (const Case& c : cases) {
    monitor::MonitorArgs args;
    EXPECT_EQ(monitor::parseMonitorArgs(c.line, args), c.ok) << c.line;
    // Ids are compared only for lines that should parse.
    if (c.ok) {
      EXPECT_EQ(args.clientPid, c.client);
      EXPECT_EQ(args.enginePid, c.engine);
    }
  }
}
