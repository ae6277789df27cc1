#pragma once
// DrelkIP's journal: every route it created and the DNS setting it replaced, written to
// disk before the change, so what it changed is taken back at the end or, after a crash,
// at its next start. One text line per record:
//   drelk-iphelper-journal 1
//   dns <interface> dhcp|static <primary|-> <secondary|->
//   route <destination> <mask> <next hop> <interface> <type> <protocol> <metric>
// Addresses dotted, numbers decimal. Lines that do not read are skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "iphelper/portable/DnsSetting.h"

namespace iphelper {

// Bigger journals are not read: a full route list is about 60 bytes a line.
constexpr size_t JOURNAL_MAX_BYTES = 8 * 1024 * 1024;

// A route row as DrelkIP created it; addresses in host byte order.
struct JournalRoute {
  uint32_t destination;
  uint32_t mask;
  uint32_t nextHop;
  uint32_t interfaceIndex;
  uint32_t type;
  uint32_t protocol;
  uint32_t metric;
  bool operator==(const JournalRoute& o) const {
    return destination == o.destination && mask == o.mask && nextHop == o.nextHop &&
           interfaceIndex == o.interfaceIndex && type == o.type && protocol == o.protocol && metric == o.metric;
  }
};

struct Journal {
  bool dnsChanged = false;
  uint32_t dnsInterface = 0;
  DnsSetting savedDns;  // the setting to put back when dnsChanged
  std::vector<JournalRoute> routes;

  bool empty() const { return !dnsChanged && routes.empty(); }
};

std::string formatJournal(const Journal& journal);

// False (journal empty) when the text does not start with the journal's first line.
bool parseJournal(std::string_view text, Journal& journal);

}  // namespace iphelper
