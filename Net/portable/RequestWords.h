#pragma once
// The web-service request words: which command codes speak the protocol, the word each
// writes to the log and the URL slot whose addresses it tries.
#include <cstdint>

namespace protocol {

// The command codes that speak the protocol, numbered as the command table numbers them.
namespace code {
constexpr int32_t GET_URLS = 3;
constexpr int32_t LOGIN = 4;
constexpr int32_t TRYOUT = 5;
constexpr int32_t HEARTBEAT = 6;
constexpr int32_t USERINFO = 7;
constexpr int32_t VPNLIST = 8;
constexpr int32_t VPNLISTZIP = 9;
constexpr int32_t VPNLISTPHPZIP = 10;
constexpr int32_t LINKINIUPDATE = 11;
constexpr int32_t GETFREE = 12;
constexpr int32_t ERRCODE = 13;
constexpr int32_t SOFTUPDATE = 15;
constexpr int32_t SREGIST = 31;
constexpr int32_t TJLOGIN = 32;
constexpr int32_t CHKPACS = 33;
constexpr int32_t CHK_ROUTES = 34;
}  // namespace code

// A request that has no URL slot (it can never be sent).
constexpr int NO_URL_SLOT = -1;

struct RequestWord {
  int32_t code;         // the command code
  const char* word;     // the request word
  const char* logLine;  // the whole log line of the request
  int slot;             // URL slot, or NO_URL_SLOT
};

// The row of a command code, or null for a code that sends nothing.
const RequestWord* findRequestWord(int32_t requestCode);

}  // namespace protocol
