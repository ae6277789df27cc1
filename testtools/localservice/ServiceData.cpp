/*
 * Builds the built-in demo data set, serialises its areas and lines into the server-list JSON
 * document, and looks up error texts by code. Lines are made by one helper that derives the digest
 * and the per-port cipher methods. offerUpdate changes a data set in place so that the service
 * offers a newer client. Every lookup and document keeps the order in which the data was filled.
 */
#include "testtools/localservice/ServiceData.h"

#include <utility>

namespace localservice {

namespace {

// Fills a line with the fixed demo key and a digest derived from the name. It gives one cipher
// method for the first port plus one more for each "," in ports. For example, "8388,8389" yields
// "aes-256-gcm,aes-256-gcm".
ServerLine line(const char* id, const char* name, const char* ips, const char* ports,
                std::vector<std::string> protocols, const char* load) {
  ServerLine l;
  l.id = id;
  l.name = name;
  l.digest = std::string(name) + " (local service)";
  l.ips = ips;
  l.ports = ports;
  l.protocols = std::move(protocols);
  l.load = load;
  l.sskey = "demo-ss-key";
  // One cipher method per port: an AEAD method that Debian's ss-server and the engine
  // stand-in both speak.
  l.methods = "aes-256-gcm";
  // Only the ASCII comma counts here, so the port lists must use "," even where the address list
  // uses other separators.
  for (char c : l.ports) {
    if (c == ',') l.methods += ",aes-256-gcm";
  }
  return l;
}

std::vector<Area> demoAreas() {
  Area east{"华东", {}};
  east.lines.push_back(line("101", "上海 01", "127.0.0.11,127.0.0.12", "8388,8389",
                            {"1", "2", "3", "4"}, "35"));
  // Gives this line multi_ip 2, so the engine is handed both of its addresses.
  east.lines.back().multiIp = 2;
  east.lines.push_back(line("102", "杭州 02", "127.0.0.13", "8388", {"1", "3"}, "60"));
  // The service also separates addresses with the full-width comma and blanks.
  east.lines.push_back(line("103", "南京 03", "127.0.0.14，127.0.0.15 127.0.0.16",
                            "8388,8388,8390", {"2", "3"}, "12"));

  Area south{"华南", {}};
  south.lines.push_back(line("201", "广州 01", "127.0.0.21", "8388", {"1", "2", "3"}, "48"));
  south.lines.push_back(line("202", "深圳 02", "127.0.0.22", "8388", {"3"}, "90"));
  // In the demo set, only this line is marked unusable.
  south.lines.back().canUse = 0;
  south.lines.push_back(line("203", "厦门 03", "127.0.0.23,127.0.0.24", "8388,8388",
                             {"1", "3", "4"}, "20"));

  Area abroad{"海外", {}};
  abroad.lines.push_back(line("301", "东京 01", "127.0.0.31", "8388", {"3", "4"}, "70"));
  abroad.lines.push_back(line("302", "洛杉矶 02", "127.0.0.32", "8388", {"1", "3"}, "25"));
  // Only this line carries a non-zero ping.
  abroad.lines.back().ping = 120;
  abroad.lines.push_back(line("303", "新加坡 03", "127.0.0.33,127.0.0.34,127.0.0.35",
                              "8388,8388,8388", {"3"}, "5"));
  abroad.lines.back().multiIp = 2;
  return {east, south, abroad};
}

// Maps each field to the service's JSON key names. Protocols become an array of strings, while
// multi_ip, canuse and ping stay numbers.
Json::Value lineObject(const ServerLine& l) {
  Json::Value o(Json::objectValue);
  o["id"] = l.id;
  o["name"] = l.name;
  o["digest"] = l.digest;
  o["ip"] = l.ips;
  o["port"] = l.ports;
  o["shadowsocks_contype"] = l.methods;
  o["sskey"] = l.sskey;
  o["load"] = l.load;
  Json::Value protocols(Json::arrayValue);
  for (const std::string& p : l.protocols) protocols.append(p);
  o["protocol"] = protocols;
  o["multi_ip"] = l.multiIp;
  o["canuse"] = l.canUse;
  o["ping"] = l.ping;
  return o;
}

}  // namespace

// Neither account sets type, so both are ordinary accounts (type 0) rather than try-out ones. The
// expired account also has vip false, a past expiry and an empty true name.
ServiceData demoData() {
  ServiceData data;
  Account demo;
  demo.userName = "demo";
  demo.password = "demo123";
  demo.trueName = "演示用户";
  demo.userId = "10001";
  demo.connectUserName = "vpn_demo";
  demo.connectPassword = "vpn_demo_pw";
  demo.surplus = "30天";
  demo.expireTime = "2099-12-31 23:59:59";
  data.accounts.push_back(demo);

  Account expired;
  expired.userName = "expired";
  expired.password = "expired123";
  expired.userId = "10002";
  expired.connectUserName = "vpn_expired";
  expired.connectPassword = "vpn_expired_pw";
  expired.vip = false;
  expired.surplus = "已过期";
  expired.expireTime = "2020-01-01 00:00:00";
  data.accounts.push_back(expired);

  data.listMessage = "本地服务的演示线路";
  data.areas = demoAreas();
  // The codes match the status constants; refusal() takes each reply's msg from this table.
  data.errorTexts = {
      {40001, "post数据未找到"},
      {40003, "无效的JSON数据"},
      {40004, "JSON数据任何一项为空"},
      {40005, "base64 解码失败"},
      {40006, "json值不合法"},
      {60002, "sessionid 失效"},
      {70002, "用户登陆账号密码不正确"},
      {70004, "用户今日已领取了免费1小时"},
      {70005, "暂无可用服务器列表"},
      {80002, "linkini暂无更新"},
      {80003, "软件没有更新信息"},
      {90002, "必填参数 website 版本与服务器不符"},
      {90003, "必填参数type 编号不符合要求"},
      {99991, "其他异常（所传参数未找到）"},
  };
  data.updateTips = "发现新版本，是否现在升级？";
  data.updateProgram = "DrelkVpn update package of the local service\r\n";
  return data;
}

// Raises the offered version to 31, above the client's 30, so softUpdate answers with a download
// URL and the package's MD5.
void offerUpdate(ServiceData& data, std::string program) {
  data.latestAppVersion = OFFERED_APP_VERSION;
  data.updateProgram = std::move(program);
}

// Areas and their lines appear in the order of the data; each line goes through lineObject.
Json::Value listDocument(const ServiceData& data) {
  Json::Value document(Json::objectValue);
  document["msg"] = data.listMessage;
  Json::Value areas(Json::arrayValue);
  for (const Area& area : data.areas) {
    Json::Value a(Json::objectValue);
    a["name"] = area.name;
    Json::Value lines(Json::arrayValue);
    for (const ServerLine& l : area.lines) lines.append(lineObject(l));
    a["list"] = lines;
    areas.append(a);
  }
  document["list"] = areas;
  return document;
}

// Searches the table in order, so the first entry with the code wins. An unknown code gives an
// empty text, and a refusal then carries an empty msg.
std::string errorTextOf(const ServiceData& data, int32_t code) {
  for (const ErrorText& e : data.errorTexts) {
    if (e.code == code) return e.msg;
  }
  return std::string();
}

}  // namespace localservice
