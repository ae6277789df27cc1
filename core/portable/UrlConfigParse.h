#pragma once
// The URL configuration's JSON: the key of each URL slot in load order, and the reading
// of one entry. A value of another kind than the configuration gives raises
// Json::LogicError, as the library's own conversions do: the checks are explicit because
// the library would turn a number or a boolean into text without complaint.
#include <array>
#include <cstddef>
#include <cstdint>

#include <json/value.h>

#include "core/portable/UrlTable.h"

namespace core {

struct UrlConfigKey {
  const char* key;
  int slot;
};

constexpr size_t URL_CONFIG_KEY_COUNT = 22;
// In load order ("celogin", slot 7, comes before "cezhuce", slot 6).
extern const std::array<UrlConfigKey, URL_CONFIG_KEY_COUNT> URL_CONFIG_KEYS;

// Reads one entry (null: an entry without keys) into entry. False, with entry unchanged,
// when "url" is neither absent, null nor an array.
bool parseUrlEntry(const Json::Value& json, UrlEntry& entry);

// "version" of the configuration object, 0 when absent.
int32_t parseUrlsVersion(const Json::Value& config);

}  // namespace core
