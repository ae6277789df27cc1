/*
 * Runs the first handler in a window's notify-map chain whose type matches the notification and
 * whose name, if the entry has one, matches the sender's. The window's own entries are searched
 * before each base map's.
 */
#include "windowkit/NotifyPump.h"

#include <cwchar>

#include "windowkit/ControlUI.h"

namespace windowkit {

namespace {
const NotifyMapEntry NO_ENTRIES[] = {{nullptr, nullptr, nullptr}};
}  // namespace

const NotifyMap CNotifyPump::NOTIFY_MAP = {nullptr, NO_ENTRIES};

bool CNotifyPump::loopDispatch(TNotifyUI& msg) {
  const std::wstring empty;
  const std::wstring& senderName = msg.sender ? msg.sender->getName() : empty;
  for (const NotifyMap* map = notifyMap(); map; map = map->base) {
    // A table ends at an entry whose type is null or empty.
    for (const NotifyMapEntry* entry = map->entries; entry && entry->type && *entry->type; ++entry) {
      if (msg.type != entry->type) continue;
      if (entry->name && senderName != entry->name) continue;
      if (!entry->handler) continue;
      (this->*(entry->handler))(msg);
      return true;
    }
  }
  return false;
}

}  // namespace windowkit
