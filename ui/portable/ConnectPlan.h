#pragma once
// What the user's and the service's connection requests do: starting a connection on a
// line (the one place that posts DIAL or START_ENGINE, also used by the automatic switch),
// the connect button, a double click on a row, the disconnect button, a disconnect the
// service asks for, and closing the window.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/portable/ConnectionState.h"
#include "ui/portable/WindowAction.h"

namespace ui {

// connectServer's results.
enum ConnectResult : int32_t {
  CONNECT_POSTED = 0,
  CONNECT_LINE_REFUSED = 1,  // not found, or its record forbids it: AppState.listMessage
  CONNECT_NOT_MEMBER = 2,    // AppState.isVip false: text sur_timeout
  CONNECT_BUSY = 3,          // a connection is on its way, or the window is closing
  CONNECT_NO_OPTION = 4,     // no connection-mode or no acceleration-mode option selected
};

// How long a close waits for the connection's end before the window ends anyway: the
// dial thread looks at the stop request once a second and then hangs up; the engine
// ends on its stop word.
constexpr int32_t CLOSE_DEADLINE_MS = 10000;

// One row of list_servers as the connection needs it: the row's userdata (the line's
// ServerRecord.id) and whether the window may connect to that line.
struct LineRow {
  std::wstring serverId;
  bool usable = false;
};

// list_servers: its number of rows, its current selection (-1 when none) and the line of
// a row, read only for the rows a decision looks at.
struct ServerListView {
  int32_t rowCount = 0;
  int32_t currentRow = -1;
  std::function<LineRow(int32_t row)> lineAt;
};

// The window's connection members after a decision, and what the window does, in order.
struct ConnectionOutcome {
  ConnectionView view;
  WindowActions actions;
};

struct ConnectOutcome : ConnectionOutcome {
  int32_t result = CONNECT_POSTED;
};

// connectServer: posts the connection command for the line (after a DISCONNECT when a
// connection exists) and shows the busy controls; a refusal posts nothing and changes
// no control, with its message box only when showMessages. The switch counter is the
// caller's.
ConnectOutcome planConnect(const ConnectionView& view, const ConnectOptions& options,
                           const LineRow& line, bool showMessages);

// A double click on a row (onServerActivate): connectServer with messages; once it
// posted, the counter is 1 from idle, or -1 when it replaces a connection, so that the
// old connection's end does not start the automatic switch.
ConnectOutcome planUserConnect(const ConnectionView& view, const ConnectOptions& options,
                               const LineRow& line);

// The connect button (onConnectClick): the selected row, or the first when none is
// selected, is selected again (so it is drawn as selected) and connected as a double
// click connects it. An empty list does nothing.
ConnectOutcome planConnectClick(const ConnectionView& view, const ConnectOptions& options,
                                const ServerListView& list);

enum class DisconnectSource {
  BUTTON,   // Btn_duankai: with nothing to end, the idle controls come back
  SERVICE,  // an account that is no member, a refused heartbeat: only while connected
};

// Ends the connection that exists or is on its way (also one whose first event has not
// come yet), with no automatic switch afterwards.
ConnectionOutcome planDisconnect(const ConnectionView& view, DisconnectSource source);

// The close path (onWindowClose): without a connection the message loop ends at once;
// with one, DISCONNECT goes out and the loop ends at its last event or at the close
// deadline, whichever comes first. The tray icon stays until the loop ends.
ConnectionOutcome planClose(const ConnectionView& view);

// The close deadline timer fired: end the loop when the window is still waiting.
ConnectionOutcome onCloseDeadline(const ConnectionView& view);

}  // namespace ui
