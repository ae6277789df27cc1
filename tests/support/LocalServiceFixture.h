#pragma once
// The tests' one local-service fixture: the local web service with its demo data on a
// free loopback port for the test's length, and what every test asks of it.
#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "testtools/localservice/LocalService.h"

namespace support {

class LocalServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The service's URL of a path, as the client holds URLs.
  std::wstring serviceUrl(const std::string& path) const;
  // The deciphered bodies (parsed) the service received on `path`, in order.
  std::vector<Json::Value> sentTo(const std::string& path) const;

  localservice::LocalService service;
};

}  // namespace support
