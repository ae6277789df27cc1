#pragma once
// What the service answers to each request word: checks the common keys of a
// deciphered request, then builds the reply object from the data set and the accounts.
#include <json/value.h>

#include <cstdint>
#include <functional>
#include <string>

#include "testtools/localservice/AccountBook.h"
#include "testtools/localservice/ServiceData.h"

namespace localservice {

// The addresses and digests that replies name, known once the service listens.
struct ServiceLinks {
  std::string baseUrl;  // "http://127.0.0.1:<port>"
  std::string listZipMd5;
  std::string pacZipMd5;
  std::string updateZipMd5;
};

// The common keys every request carries: 200 when they are right, else the status of
// the refusal ("website" 90002, "type" 90003, "sign" and "appVersion" 40006, a missing
// or non-integer "timestamp" 40004).
int32_t checkCommonKeys(const Json::Value& request);

// {"status": code, "msg": the data set's text of the code}.
Json::Value refusal(const ServiceData& data, int32_t code);

class ServiceLogic {
 public:
  // today names the current day; the free hour can be taken once per distinct value.
  explicit ServiceLogic(ServiceData data, std::function<std::string()> today = localDay);

  // The reply to a request object of a request word (a word the service does not know
  // gets 99991).
  Json::Value answer(const std::string& word, const Json::Value& request,
                     const ServiceLinks& links);

  const ServiceData& data() const { return data_; }

  // "YYYY-MM-DD" of the local clock.
  static std::string localDay();

 private:
  Json::Value urls(const ServiceLinks& links) const;
  Json::Value login(const Json::Value& request);
  Json::Value tryout(const Json::Value& request);
  Json::Value heartbeat(const Json::Value& request) const;
  Json::Value userInfo(const Json::Value& request) const;
  Json::Value getFree(const Json::Value& request);
  Json::Value errorTexts() const;
  Json::Value serverList() const;
  Json::Value listZip(const Json::Value& request, const ServiceLinks& links) const;
  Json::Value iniUpdate(const Json::Value& request, const ServiceLinks& links) const;
  Json::Value softUpdate(const ServiceLinks& links) const;
  Json::Value pacCheck(const ServiceLinks& links) const;

  ServiceData data_;
  std::function<std::string()> today_;
  AccountBook accounts_;
};

}  // namespace localservice
