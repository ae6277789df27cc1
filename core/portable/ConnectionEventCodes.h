#pragma once
// The connection events: the wParam of the window's registered message "RasDialEvent".
// The connection threads send them with lParam 0; RAS posts its own connection states
// under the same message for a dialled connection, with its error code in lParam, so the
// events keep RAS's numbers (connection/RasDial.cpp holds them against ras.h). The last
// two are this program's own.
#include <cstdint>

namespace core {

constexpr wchar_t CONNECTION_EVENT_MESSAGE_NAME[] = L"RasDialEvent";
// The message's id when its registration fails: RAS's WM_RASDIALEVENT.
constexpr uint32_t CONNECTION_EVENT_MESSAGE_FALLBACK = 0xCCCD;

enum ConnectionEvent : uint32_t {
  EVENT_OPEN_PORT = 0,           // RASCS_OpenPort: the attempt begins
  EVENT_CONNECT_DEVICE = 2,      // RASCS_ConnectDevice: connecting to the server
  EVENT_AUTHENTICATE = 5,        // RASCS_Authenticate: RAS only
  EVENT_AUTH_PROJECT = 10,       // RASCS_AuthProject: logging in to the server
  EVENT_CONNECTED = 0x2000,      // RASCS_Connected
  EVENT_DISCONNECTED = 0x2001,   // RASCS_Disconnected: every connection thread's last event
  CONN_DISCONNECTING = 0x2002,   // ending the connection
  CONN_SWITCHING_LINE = 0x2003,  // after the previous dial thread ended
};

}  // namespace core
