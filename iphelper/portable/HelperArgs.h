#pragma once
// DrelkIP's command line: "event" "section" "dns1" "dns2" 0|1 "route list" "entry"
// [interface]. Texts stand in double quotes; the client builds them from checked values
// and DrelkIP checks them again, since an elevated program takes nothing on trust.
// The last argument, the interface index of the default route whose DNS setting the
// client saved before dialling, lets DrelkIP change that same interface.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "iphelper/portable/DnsSetting.h"

namespace iphelper {

// Event, section and mutex names: letters, digits, '_' and '-', at most this long.
constexpr size_t OBJECT_NAME_MAX_CHARS = 64;
// The route list path fits the system's path buffer.
constexpr size_t ROUTE_LIST_PATH_MAX_CHARS = 259;

struct HelperArgs {
  std::wstring eventName;
  std::wstring sectionName;
  DnsSetting savedDns;         // what RESTORE puts back
  std::wstring routeListPath;  // empty: no list
  std::wstring vpnEntryName;   // the client's liveness mutex and RAS entry; empty: none
  bool hasDefaultInterface = false;
  uint32_t defaultInterface = 0;
};

bool isSafeObjectName(std::wstring_view name);

// False with fewer than two arguments or an unsafe event or section name. Other values
// that do not check out count as absent: a DNS text that is no dotted address is no
// server, an unsafe entry name or an over-long path is none.
bool parseHelperArgs(const std::vector<std::wstring>& args, HelperArgs& out);

// The command line the client starts DrelkIP with; false when a value could not stand
// in it unchanged (an unsafe name, a path with a double quote or ending in a backslash).
bool formatHelperArgs(const HelperArgs& args, std::wstring& commandLine);

}  // namespace iphelper
