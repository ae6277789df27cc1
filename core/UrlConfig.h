#pragma once
// Turns the URL configuration (the deciphered GET_URLS reply, also kept as
// "config\urls") into AppState's urlsVersion and URL slots 1 to 22.
#include <json/value.h>

namespace core {

class AppState;

// Replaces one slot from one entry; false, with the slot unchanged, when the entry's
// "url" is neither absent, null nor an array, or the slot is outside the table. A value
// of another kind raises Json::LogicError (a std::exception) for the caller.
bool loadUrlEntry(const Json::Value& entry, int slot);
bool loadUrlEntry(const Json::Value& entry, int slot, AppState& state);

// Sets urlsVersion, then loads the 22 slots in key order, stopping at the first entry
// that does not load (the slots before it keep their new values). True when all loaded.
// Raises Json::LogicError as loadUrlEntry does, and for a configuration that is not an
// object.
bool loadUrlConfig(const Json::Value& config);
bool loadUrlConfig(const Json::Value& config, AppState& state);

}  // namespace core
