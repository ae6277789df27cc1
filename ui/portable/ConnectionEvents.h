#pragma once
// onConnectionEvent: the window's connection state machine. Each connection event moves
// the state and shows its status text; a connection that comes up gets the route helper
// (tunnels only), hides the window behind a balloon and remembers the area; a connection
// that ends either moves on to the next line of the list (the automatic switch after a
// failed connection, at most five times per user action) or brings the idle workspace back.
#include <cstdint>

#include "core/portable/ConnectionEventCodes.h"
#include "ui/portable/ConnectPlan.h"
#include "ui/portable/ConnectionState.h"

namespace ui {

constexpr int32_t SWITCH_COUNTER_LAST = 5;       // the fifth switch is the last
constexpr int32_t SAVE_AREA_FIELD_FLAGS = 3;     // SAVE_LOGIN_FIELD: the area index
constexpr int32_t ROUTING_APPLY_FLAG = 0x10000;  // SET_ROUTING: apply (else restore) + route mode

// What the state machine reads of the workspace when an event comes.
struct EventContext {
  ConnectOptions options;  // the selected options, also for the next line of a switch
  int32_t areaIndex = 0;   // the selected area option (selectedAreaIndex), saved on connect
  ServerListView list;     // the lines an automatic switch walks
};

ConnectionOutcome onConnectionEvent(const ConnectionView& view, uint32_t event,
                                    const EventContext& context);

}  // namespace ui
