#pragma once
// The three server-list requests (VPNLISTZIP, VPNLISTPHPZIP, VPNLIST): the own keys that
// come from the two process-wide list texts, and the reply handling with the list-ZIP
// download and the fall-back chain. Runs inside the request's WebApiThread.
#include <cstdint>

#include "Net/portable/RequestBody.h"

namespace net {

struct WebApiRun;

bool isServerListCode(int32_t code);

// "md5" and "refreshzip" of the next list request, copied under the texts' lock.
ListRequestInputs listRequestInputs();

// Handles the reply of a list request, whatever its status: stores the list (the result
// is then status 200 under the request's code), or moves to the next link of the chain,
// or ends quietly. At most one result goes to the window for a whole chain.
void handleServerListReply(WebApiRun& run);

// Empties both process-wide texts, as at start (tests run several chains in a process).
void resetServerListMarks();

}  // namespace net
