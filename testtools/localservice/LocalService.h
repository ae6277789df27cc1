#pragma once
// The local web service: the client's request/reply protocol and its downloads over the
// loopback HTTP server. Each path of the one path table answers as the service does;
// tests may script any path's outcome instead and read every request received, its
// enciphered body deciphered and parsed.
#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testtools/httpserver/HttpServer.h"
#include "testtools/localservice/ServiceData.h"
#include "testtools/localservice/ServiceLogic.h"

namespace localservice {

// One request as the service took it.
struct ServiceRequest {
  std::string method;
  std::string path;
  std::string host;         // value of the Host header, blanks around it removed
  std::string rawBody;      // as received
  bool deciphered = false;  // the body deciphered with the service key
  std::string plainBody;    // the deciphered text
  Json::Value body;         // the deciphered text parsed as JSON; null when it does not parse
};

// The two cipher keys the service shares with the client.
struct ServiceKeys {
  std::string serviceKey;    // requests and replies
  std::string packedIniKey;  // the packed settings file
};

// The keys of this program's settings (the same source the client reads).
ServiceKeys keysFromSettings();

// What the downloads serve; built when the service starts (the packed settings file
// names the port).
struct ServedFiles {
  std::string listZip;
  std::string packedIni;
  std::string pacZip;
  std::string routeZip;
  std::string updateZip;
  std::string publicAddressPage;  // in the system's ANSI code page, as the client reads it
};

class LocalService {
 public:
  explicit LocalService(ServiceData data = demoData(), ServiceKeys keys = keysFromSettings());
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  // Listens on 127.0.0.1:port (0 picks a free port); false when it cannot.
  bool start(uint16_t port = 0);
  void stop();
  uint16_t port() const;
  // "http://127.0.0.1:<port>" + path.
  std::string url(const std::string& path) const;

  // Scripting: until cleared, the outcome answers the path instead of the service
  // (also a path the service does not know).
  void setOutcome(const std::string& path, httpserver::Outcome outcome);
  void clearOutcome(const std::string& path);
  // A status-200 reply carrying the object, or any text, enciphered as the service
  // enciphers its replies.
  httpserver::Outcome encipheredReply(const Json::Value& reply) const;
  httpserver::Outcome encipheredText(const std::string& text) const;

  // Every request received in full, in arrival order.
  std::vector<ServiceRequest> requests() const;
  // Connections accepted so far (HttpServer::accepted).
  size_t accepted() const;
  size_t hits(const std::string& path) const;
  void clearRecord();

  // Valid until the next start.
  const ServedFiles& files() const;
  ServiceLinks links() const;
  const ServiceData& data() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localservice
