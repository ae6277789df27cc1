/*
 * Fills AppState's URL slots from the configuration. Each URL_CONFIG_KEYS entry pairs a key with
 * its slot, and the overloads without a store use the process's AppState.
 */
#include "core/UrlConfig.h"

#include "core/AppState.h"
#include "core/portable/UrlConfigParse.h"

namespace core {

bool loadUrlEntry(const Json::Value& entry, int slot) {
  return loadUrlEntry(entry, slot, AppState::getInstance());
}

bool loadUrlEntry(const Json::Value& entry, int slot, AppState& state) {
  // Checked before parsing, so an out-of-range slot never reaches setUrlEntry.
  if (slot < 0 || slot >= URL_SLOT_COUNT) return false;
  UrlEntry parsed;
  if (!parseUrlEntry(entry, parsed)) return false;
  state.setUrlEntry(slot, parsed);
  return true;
}

bool loadUrlConfig(const Json::Value& config) {
  return loadUrlConfig(config, AppState::getInstance());
}

bool loadUrlConfig(const Json::Value& config, AppState& state) {
  state.setUrlsVersion(parseUrlsVersion(config));
  for (const UrlConfigKey& key : URL_CONFIG_KEYS)
    if (!loadUrlEntry(config[key.key], key.slot, state)) return false;
  return true;
}

}  // namespace core
