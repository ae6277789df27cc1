/*
 * Gives each test a local service started before it and stopped after it, with ways to build URLs
 * for that service and to see the request bodies it received.
 */
#include "tests/support/LocalServiceFixture.h"

#include "tests/support/AsciiText.h"

namespace support {

void LocalServiceFixture::SetUp() { ASSERT_TRUE(service.start()); }

void LocalServiceFixture::TearDown() { service.stop(); }

std::wstring LocalServiceFixture::serviceUrl(const std::string& path) const {
  return wide(service.url(path));
}

// Keeps the order that requests() gives, matches the path exactly, and returns an empty list when
// nothing was sent there.
std::vector<Json::Value> LocalServiceFixture::sentTo(const std::string& path) const {
  std::vector<Json::Value> bodies;
  for (const localservice::ServiceRequest& r : service.requests())
    if (r.path == path) bodies.push_back(r.body);
  return bodies;
}

}  // namespace support
