#include "Net/portable/ServerListReply.h"

#include "Net/portable/AddressSplit.h"
#include "Net/portable/LeadingNumber.h"
#include "Net/portable/ReplyValue.h"

namespace protocol {

namespace {
// The area that carries the list's message instead of lines (the name is exact).
const wchar_t kMessageArea[] = L"abc";
// "multi_ip" that gives the engine every address of the line.
constexpr int32_t kMultiIpAll = 2;

int32_t protocolBit(const std::wstring& item) {
  if (item == L"1") return PROTO_PPTP;
  if (item == L"2") return PROTO_L2TP;
  if (item == L"3") return PROTO_SS;
  if (item == L"4") return PROTO_IKEV2;
  return 0;
}

int32_t readProtocols(const Json::Value& list) {
  int32_t protocols = 0;
  if (!list.isArray()) return protocols;
  for (const Json::Value& item : list) protocols |= protocolBit(readText(item));
  return protocols;
}

void readEntries(const Json::Value& server, ServerRecord& record) {
  const std::vector<std::wstring> hosts = splitAddressItems(readText(server["ip"]));
  const std::vector<std::wstring> ports = splitAddressItems(readText(server["port"]));
  const std::vector<std::wstring> methods =
      splitAddressItems(readText(server["shadowsocks_contype"]));
  // An empty "ip" still gives one (empty) entry; extra ports and methods are dropped.
  record.entries.assign(hosts.empty() ? 1 : hosts.size(), ServerEntry{});
  for (size_t i = 0; i < record.entries.size(); ++i) {
    ServerEntry& entry = record.entries[i];
    if (i < hosts.size()) copyField(entry.host, hosts[i].c_str());
    if (i < ports.size()) entry.port = leadingDecimal(ports[i]);
    if (i < methods.size() && methods[i].size() <= SERVER_METHOD_MAX_CHARS)
      copyField(entry.method, methods[i].c_str());
  }
}
}  // namespace

ServerRecord readServer(const Json::Value& server, const std::wstring& area) {
  ServerRecord record{};
  copyField(record.id, readText(server["id"]).c_str());
  copyField(record.area, area.c_str());
  copyField(record.name, readText(server["name"]).c_str());
  copyField(record.digest, readText(server["digest"]).c_str());
  readEntries(server, record);
  copyField(record.sskey, readText(server["sskey"]).c_str());
  record.load = leadingDecimal(readText(server["load"]));
  record.protocols = readProtocols(server["protocol"]);
  record.multiIp = readInt(server["multi_ip"]) == kMultiIpAll;
  // A missing "canuse" reads 0, so such a line is marked too.
  record.canUseZero = readInt(server["canuse"]) == 0;
  record.presetDelay = readInt(server["ping"]);
  record.latency = -1;
  return record;
}

ServerListReply readServerList(const Json::Value& root) {
  ServerListReply reply;
  const Json::Value* areas = &root;
  if (root.isObject() || root.isNull()) {
    reply.hasMessage = true;
    reply.message = readText(root["msg"]);
    areas = &root["list"];
  }
  if (!areas->isArray()) return reply;
  for (const Json::Value& area : *areas) {
    const std::wstring name = readText(area["name"]);
    if (name == kMessageArea) {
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

}  // namespace protocol
