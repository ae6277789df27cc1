#pragma once
// The three server-list requests (VPNLISTZIP, VPNLISTPHPZIP, VPNLIST): the reply handling
// with the list-ZIP download, the fall-back chain and the list texts it keeps (ListMarks).
// Runs inside the request's WebApiThread.
#include <cstdint>

namespace net {

struct WebApiRun;

bool isServerListCode(int32_t code);

// Handles the reply of a list request, whatever its status: stores the list (the result
// is then status 200 under the request's code), or moves to the next link of the chain,
// or ends quietly. At most one result goes to the window for a whole chain.
void handleServerListReply(WebApiRun& run);

}  // namespace net
