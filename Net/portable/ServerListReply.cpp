/*
 * Reads a server-list document into a ServerListReply. readServerList walks the areas, takes the
 * message area's text as the list message, and turns each line object into a core::ServerRecord
 * through readServer and readEntries. Every value goes through the ReplyValue readers, so a wrong
 * kind throws before anything is stored.
 */
#include "Net/portable/ServerListReply.h"

#include "Net/portable/AddressSplit.h"
#include "Net/portable/LeadingNumber.h"
#include "Net/portable/ReplyValue.h"
#include "base/portable/FixedText.h"

namespace net {

namespace {
// The area that carries the list's message instead of lines (the name is exact).
const wchar_t MESSAGE_AREA[] = L"abc";
// "multi_ip" that gives the engine every address of the line.
constexpr int32_t MULTI_IP_ALL = 2;

int32_t protocolBit(const std::wstring& item) {
  if (item == L"1") return core::PROTO_PPTP;
  if (item == L"2") return core::PROTO_L2TP;
  if (item == L"3") return core::PROTO_SS;
  if (item == L"4") return core::PROTO_IKEV2;
  return 0;
}

int32_t readProtocols(const Json::Value& list) {
  int32_t protocols = 0;
  if (!list.isArray()) return protocols;
  // Items go through readText and protocolBit's exact match, so ["1","3"] gives PPTP|SS, " 1" or
  // "5" adds nothing, a bare number item throws, and a non-array "protocol" gives 0.
  for (const Json::Value& item : list) protocols |= protocolBit(readText(item));
  return protocols;
}

void readEntries(const Json::Value& server, core::ServerRecord& record) {
  const std::vector<std::wstring> hosts = splitAddressItems(readText(server["ip"]));
  const std::vector<std::wstring> ports = splitAddressItems(readText(server["port"]));
  const std::vector<std::wstring> methods =
      splitAddressItems(readText(server["shadowsocks_contype"]));
  // An empty "ip" still gives one (empty) entry; extra ports and methods are dropped.
  record.entries.assign(hosts.empty() ? 1 : hosts.size(), core::ServerEntry{});
  for (size_t i = 0; i < record.entries.size(); ++i) {
    core::ServerEntry& entry = record.entries[i];
    if (i < hosts.size()) base::copyToField(entry.host, hosts[i]);
    // Each port is a text read with leadingDecimal, so "443x" gives 443 and a non-number gives 0.
    if (i < ports.size()) entry.port = leadingDecimal(ports[i]);
    // A method longer than SERVER_METHOD_MAX_CHARS is skipped, not cut, and the entry keeps its
    // ServerEntry{} value.
    if (i < methods.size() && methods[i].size() <= core::SERVER_METHOD_MAX_CHARS)
      base::copyToField(entry.method, methods[i]);
  }
}
}  // namespace

core::ServerRecord readServer(const Json::Value& server, const std::wstring& area) {
  core::ServerRecord record{};
  base::copyToField(record.id, readText(server["id"]));
  base::copyToField(record.area, area);
  base::copyToField(record.name, readText(server["name"]));
  base::copyToField(record.digest, readText(server["digest"]));
  readEntries(server, record);
  base::copyToField(record.sskey, readText(server["sskey"]));
  // "load" is read as text and then parsed, so "75%" gives 75 and a number value throws.
  record.load = leadingDecimal(readText(server["load"]));
  record.protocols = readProtocols(server["protocol"]);
  record.multiIp = readInt(server["multi_ip"]) == MULTI_IP_ALL;
  // A missing "canuse" reads 0, so such a line is marked too.
  record.canUseZero = readInt(server["canuse"]) == 0;
  record.presetDelay = readInt(server["ping"]);
  record.latency = -1;
  return record;
}

ServerListReply readServerList(const Json::Value& root) {
  ServerListReply reply;
  const Json::Value* areas = &root;
  // An object or null root carries the message in "msg" and the areas in "list"; a missing "msg"
  // still reports an empty message.
  if (root.isObject() || root.isNull()) {
    reply.hasMessage = true;
    reply.message = readText(root["msg"]);
    areas = &root["list"];
  }
  // An array root is itself the area list; any other kind gives an empty reply with no message.
  if (!areas->isArray()) return reply;
  for (const Json::Value& area : *areas) {
    const std::wstring name = readText(area["name"]);
    // An area named exactly "abc" only sets the message and adds no lines; when several do, the
    // last one wins.
    if (name == MESSAGE_AREA) {
      reply.hasMessage = true;
      reply.message = readText(area["msg"]);
      continue;
    }
    const Json::Value& servers = area["list"];
    if (!servers.isArray()) continue;
    for (const Json::Value& server : servers) reply.records.push_back(readServer(server, name));
  }
  return reply;
}

}  // namespace net
