#pragma once
// Whether a server-list reply carries a list of areas at all; one that does not is a
// failed list, so the lines already stored stay. (A list archive's document counts by
// its shape alone.)
#include <json/value.h>

namespace net {

// True for an array (the areas themselves) or an object whose "list" is an array (an
// empty array too: the service then has no lines to offer).
bool hasAreaList(const Json::Value& root);

}  // namespace net
