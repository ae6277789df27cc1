#pragma once
// The web-service request words: which command codes speak the protocol, the word each
// writes to the log and the URL slot whose addresses it tries.
#include <cstdint>

#include "core/portable/CommandCodes.h"

namespace net {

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

}  // namespace net
