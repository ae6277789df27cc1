/*
 * Runs the local service on top of HttpServer. Every service path, and every path given an
 * outcome, is routed to handle. handle deciphers and records the request, then either returns a
 * scripted override or dispatches by the path table to an enciphered API answer, a page, or a
 * download. The record, the overrides and the served snapshot are shared across connection threads
 * under one lock. The served snapshot is a shared pointer, so a handler keeps the files it started
 * with. start must listen before building the files, because they name the port.
 */
#include "testtools/localservice/LocalService.h"

#include <json/writer.h>

#include <map>

#include "core/portable/TextCipher.h"
#include "base/CodePage.h"
#include "base/Lock.h"
#include "core/Settings.h"
#include "testtools/localservice/Md5.h"
#include "testtools/localservice/ServiceFiles.h"
#include "testtools/localservice/ServicePaths.h"
#include "core/portable/JsonText.h"

namespace localservice {

namespace {

std::string hostOf(const httpserver::ReceivedRequest& request) {
  const std::vector<std::string> lines = request.hostLines();
  if (lines.empty()) return std::string();
  const std::string& line = lines.front();
  const size_t colon = line.find(':');
  const size_t first = line.find_first_not_of(" \t", colon + 1);
  if (first == std::string::npos) return std::string();
  return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

ServiceKeys keysFromSettings() {
  const core::Settings& settings = core::Settings::get();
  return ServiceKeys{settings.serviceKey, settings.packedIniKey};
}

struct LocalService::Impl {
  Impl(ServiceData data, ServiceKeys k) : keys(std::move(k)), logic(std::move(data)) {}

  const ServiceKeys keys;
  ServiceLogic logic;
  // Guards record, overrides and served. start() holds it from listening until the files
  // are built, so a request that comes at once waits for them.
  mutable base::CriticalSection lock;
  std::vector<ServiceRequest> record;
  std::map<std::string, httpserver::Outcome> overrides;
  struct Served {
    ServedFiles files;
    ServiceLinks links;
  };
  std::shared_ptr<const Served> served = std::make_shared<Served>();
  httpserver::HttpServer server;  // declared last: stops before the rest goes

  ServiceRequest understand(const httpserver::ReceivedRequest& received) const {
    ServiceRequest request;
    request.method = received.method;
    request.path = received.path;
    request.host = hostOf(received);
    request.rawBody = received.body;
    if (received.body.empty()) return request;
    std::string buffer = received.body;
    // decipherText works in place and receives the buffer size, which includes the added NUL,
    // separately from the body length. It sets plainLength to the length of the deciphered text.
    buffer.push_back('\0');
    uint32_t plainLength = 0;
    request.deciphered =
        core::decipherText(&buffer[0], static_cast<uint32_t>(buffer.size()),
                     static_cast<int32_t>(received.body.size()), plainLength,
                     keys.serviceKey) == core::DecipherStatus::OK;
    if (!request.deciphered) return request;
    request.plainBody.assign(buffer.data(), plainLength);
    core::parseJsonText(request.plainBody, request.body);
    return request;
  }

  httpserver::Outcome encipher(const std::string& text) const {
    std::string buffer = text;
    // The buffer is sized to the enciphered length of the text plus one and enciphered in place,
    // then cut to the length the call reports. On failure the reply is a 500 with an empty body.
    buffer.resize(static_cast<size_t>(core::cipherTextLength(text.size())) + 1);
    uint32_t outLength = 0;
    if (!core::encipherText(&buffer[0], static_cast<uint32_t>(buffer.size()),
                      static_cast<uint32_t>(text.size()), outLength, keys.serviceKey))
      return httpserver::Outcome::reply(500, std::string());
    buffer.resize(outLength);
    return httpserver::Outcome::reply(200, buffer);
  }

  httpserver::Outcome encipher(const Json::Value& reply) const {
    Json::StyledWriter writer;
    return encipher(writer.write(reply));
  }

  httpserver::Outcome answerApi(const char* word, const ServiceRequest& request, const ServiceLinks& links) {
    const ServiceData& data = logic.data();
    // The checks run in order, so an empty body is reported as missing data before any decipher or
    // JSON failure. Each refusal is itself enciphered like any answer.
    if (request.rawBody.empty()) return encipher(refusal(data, status::NO_POST_DATA));
    if (!request.deciphered) return encipher(refusal(data, status::BAD_BASE64));
    if (!request.body.isObject()) return encipher(refusal(data, status::BAD_JSON));
    return encipher(logic.answer(word, request.body, links));
  }

  static httpserver::Outcome download(const std::string& path, const ServedFiles& files) {
    const std::pair<const char*, const std::string*> served[] = {
        {PATH_LIST_ZIP, &files.listZip},     {PATH_PACKED_INI, &files.packedIni},
        {PATH_PAC_ZIP, &files.pacZip},       {PATH_ROUTE_ZIP, &files.routeZip},
        {PATH_UPDATE_ZIP, &files.updateZip}, {PATH_PUBLIC_ADDRESS, &files.publicAddressPage},
    };
    for (const auto& file : served) {
      if (path == file.first) return httpserver::Outcome::reply(200, *file.second);
    }
    return httpserver::Outcome::reply(404, std::string());
  }

  httpserver::Outcome handle(const httpserver::ReceivedRequest& received) {
    ServiceRequest request = understand(received);
    std::shared_ptr<const Served> now;
    {
      base::ScopedLock hold(lock);
      // Every request is recorded before the overrides are consulted, so overridden and unknown
      // paths still show in requests() and hits().
      record.push_back(request);
      auto scripted = overrides.find(request.path);
      if (scripted != overrides.end()) return scripted->second;
      // The snapshot is taken under the lock and used after the lock is released, so building
      // replies never holds it.
      now = served;
    }
    const ServicePath* row = findServicePath(request.path);
    if (!row) return httpserver::Outcome::reply(404, std::string());
    switch (row->kind) {
      case PathKind::Api: return answerApi(row->word, request, now->links);
      case PathKind::Page: return httpserver::Outcome::reply(200, webPage(row->word));
      case PathKind::Download: return download(request.path, now->files);
    }
    return httpserver::Outcome::reply(404, std::string());
  }

  void route(const std::string& path) {
    server.setHandler(path, [this](const httpserver::ReceivedRequest& r) { return handle(r); });
  }

  std::shared_ptr<const Served> buildFiles() const {
    const ServiceData& data = logic.data();
    auto built = std::make_shared<Served>();
    ServedFiles& files = built->files;
    ServiceLinks& links = built->links;
    files.listZip = listZipBytes(data);
    // The packed settings text names the URL of slot 0, which carries this server's port.
    files.packedIni = packIni(
        packedIniText(data.iniVersion, data.iniTimeoutMs, server.url(pathOfSlot(0))),
        keys.packedIniKey);
    files.pacZip = pacZipBytes();
    files.routeZip = routeZipBytes();
    files.updateZip = updateZipBytes(data);
    files.publicAddressPage = base::utf16ToAnsi(publicAddressPage(data));
    links.baseUrl = server.url(std::string());
    // The MD5 sums of the archives go into the links the API replies give out.
    links.listZipMd5 = md5Hex(files.listZip);
    links.pacZipMd5 = md5Hex(files.pacZip);
    links.updateZipMd5 = md5Hex(files.updateZip);
    return built;
  }
};

LocalService::LocalService(ServiceData data, ServiceKeys keys)
    : impl_(new Impl(std::move(data), std::move(keys))) {}

LocalService::~LocalService() { stop(); }

bool LocalService::start(uint16_t port) {
  // Stopped before the lock is taken: stopping waits for handlers, which take it.
  impl_->server.stop();
  // Handlers are installed before listening so no request reaches an unrouted path.
  for (size_t i = 0; i < SERVICE_PATH_COUNT; ++i) impl_->route(SERVICE_PATHS[i].path);
  base::ScopedLock hold(impl_->lock);
  if (!impl_->server.start(port)) return false;
  // The packed settings file and the replies name the port, known only now.
  impl_->served = impl_->buildFiles();
  return true;
}

void LocalService::stop() { impl_->server.stop(); }

uint16_t LocalService::port() const { return impl_->server.port(); }

std::string LocalService::url(const std::string& path) const { return impl_->server.url(path); }

void LocalService::setOutcome(const std::string& path, httpserver::Outcome outcome) {
  {
    base::ScopedLock hold(impl_->lock);
    impl_->overrides[path] = std::move(outcome);
  }
  // Routing the path as well lets an outcome apply to a path that is not in the service table.
  impl_->route(path);
}

void LocalService::clearOutcome(const std::string& path) {
  base::ScopedLock hold(impl_->lock);
  // The route stays in place, so the path falls back to the table, or to 404 if it is not in it.
  impl_->overrides.erase(path);
}

httpserver::Outcome LocalService::encipheredReply(const Json::Value& reply) const {
  return impl_->encipher(reply);
}

httpserver::Outcome LocalService::encipheredText(const std::string& text) const {
  return impl_->encipher(text);
}

std::vector<ServiceRequest> LocalService::requests() const {
  base::ScopedLock hold(impl_->lock);
  return impl_->record;
}

size_t LocalService::accepted() const { return impl_->server.accepted(); }

size_t LocalService::hits(const std::string& path) const {
  base::ScopedLock hold(impl_->lock);
  size_t count = 0;
  // Counts recorded requests, overridden ones included.
  for (const ServiceRequest& request : impl_->record) count += request.path == path;
  return count;
}

void LocalService::clearRecord() {
  base::ScopedLock hold(impl_->lock);
  impl_->record.clear();
}

const ServedFiles& LocalService::files() const {
  base::ScopedLock hold(impl_->lock);
  return impl_->served->files;
}

ServiceLinks LocalService::links() const {
  base::ScopedLock hold(impl_->lock);
  return impl_->served->links;
}

const ServiceData& LocalService::data() const { return impl_->logic.data(); }

}  // namespace localservice
