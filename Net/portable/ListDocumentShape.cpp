/*
 * Tells a reply holding an area list, bare or under "list", from one without.
 */
#include "Net/portable/ListDocumentShape.h"

namespace net {

bool hasAreaList(const Json::Value& root) {
  if (root.isArray()) return true;
  if (!root.isObject()) return false;
  const Json::Value* list = root.find("list", "list" + 4);
  return list != nullptr && list->isArray();
}

}  // namespace net
