#pragma once
// The connection events the connection threads send to the window (wParam of the
// window's registered message "RasDialEvent", lParam 0): RAS's own connection states,
// which RAS also sends for a dialled connection, and two events of the program's own.
#include <windows.h>
#include <ras.h>

namespace connection {

enum ConnectionEvent : WPARAM {
  EVENT_OPEN_PORT = RASCS_OpenPort,            // the attempt begins
  EVENT_CONNECT_DEVICE = RASCS_ConnectDevice,  // connecting to the server
  EVENT_AUTHENTICATE = RASCS_Authenticate,     // RAS only
  EVENT_AUTH_PROJECT = RASCS_AuthProject,      // logging in to the server
  EVENT_CONNECTED = RASCS_Connected,
  EVENT_DISCONNECTED = RASCS_Disconnected,     // every connection thread's last event
  CONN_DISCONNECTING = 0x2002,                 // ending the connection
  CONN_SWITCHING_LINE = 0x2003,                // after the previous dial thread ended
};
static_assert(EVENT_OPEN_PORT == 0 && EVENT_CONNECT_DEVICE == 2 && EVENT_AUTHENTICATE == 5 &&
                  EVENT_AUTH_PROJECT == 10 && EVENT_CONNECTED == 0x2000 && EVENT_DISCONNECTED == 0x2001,
              "the window reads RAS's own values");

}  // namespace connection
