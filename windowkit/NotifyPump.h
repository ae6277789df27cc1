#pragma once
// Notify maps: tables from a notification type and a control name to a handler of the
// window. A window's map names its base map; a notification goes to the first entry of
// the window's map that matches and, when none does, on to the base map's entries. An
// entry without a name takes the type from any control. A table ends with an entry of
// empty type, empty name and no handler.
//
//   const NotifyMapEntry CMyWindow::NOTIFY_ENTRIES[] = {
//       {L"click", L"btn_ok", notifyHandler(&CMyWindow::onOk)},
//       {nullptr, nullptr, nullptr}};
//   const NotifyMap CMyWindow::NOTIFY_MAP = {&WindowImplBase::NOTIFY_MAP, NOTIFY_ENTRIES};
//   const NotifyMap* CMyWindow::notifyMap() const { return &NOTIFY_MAP; }
#include "windowkit/UIEvents.h"

namespace windowkit {

class CNotifyPump;
using NotifyHandler = void (CNotifyPump::*)(TNotifyUI&);

struct NotifyMapEntry {
  const wchar_t* type;
  const wchar_t* name;  // nullptr: any control
  NotifyHandler handler;
};

struct NotifyMap {
  const NotifyMap* base;
  const NotifyMapEntry* entries;
};

// A handler of a window class (derived from CNotifyPump) as the map stores it.
template <typename Window>
NotifyHandler notifyHandler(void (Window::*handler)(TNotifyUI&)) {
  return static_cast<NotifyHandler>(handler);
}

class CNotifyPump {
 public:
  virtual ~CNotifyPump() = default;
  // Runs the first matching handler of the map chain; false when none matched.
  bool loopDispatch(TNotifyUI& msg);

  static const NotifyMap NOTIFY_MAP;  // empty: the end of every chain

 protected:
  virtual const NotifyMap* notifyMap() const { return &NOTIFY_MAP; }
};

}  // namespace windowkit
