#pragma once
// The window's view of the connection: the states it shows and the choices of the
// connection options that its decisions read.
#include <cstdint>

#include "core/portable/AccelMode.h"
#include "core/portable/TextIds.h"

namespace ui {

// ConnectionState: 0 at start; its status text is stb_status0 plus the state.
enum ConnectionState : int32_t {
  STATE_IDLE = 0,
  STATE_AUTHENTICATING = 1,
  STATE_OPENING = 2,
  STATE_CONNECTING = 3,
  STATE_LOGGING_IN = 4,
  STATE_DISCONNECTING = 6,
  STATE_CONNECTED = 7,
  STATE_SWITCHING_LINE = 8,
};

constexpr core::TextId statusTextId(int32_t state) {
  return static_cast<core::TextId>(core::TEXT_STB_STATUS0 + state);
}

// The connection-mode options: Opt_ikev2 or Opt_pptp dial a tunnel, Opt_ss starts the engine.
enum class ConnectionMode { NONE, TUNNEL, ENGINE };

// What the connection decisions read of the workspace when they run.
struct ConnectOptions {
  bool isVip = false;  // AppState.isVip
  ConnectionMode mode = ConnectionMode::NONE;
  core::AccelMode accel = core::ACCEL_NONE;  // Opt_all, Opt_part
};

// The window's connection members. The window keeps one of these and replaces it with
// what each decision returns.
struct ConnectionView {
  int32_t connectionState = STATE_IDLE;
  // 0 off; 1..5 the number of the next automatic switch after a failed connection;
  // negative: the next connection end belongs to a connection the user is replacing.
  int32_t switchCounter = 0;
  bool routingOn = false;             // an apply of the route helper is out for this connection
  bool quitWhenDisconnected = false;  // the window is closing and waits for the end
  // A connection command was posted and its thread has not sent its last event yet;
  // until the first event comes this is the only sign that a connection is on its way.
  bool attemptOpen = false;
  // A disconnect was asked for the current connection (the button, the close, the
  // service); a connection that still comes up is only recorded, not set up further.
  bool stopAsked = false;
};

// A connection exists or is on its way: a disconnect has something to end.
constexpr bool hasConnection(const ConnectionView& view) {
  return view.connectionState != STATE_IDLE || view.attemptOpen;
}

}  // namespace ui
