#include "core/portable/JsonText.h"

#include <json/reader.h>

#include <memory>

namespace core {

bool parseJsonText(const std::string& text, Json::Value& root) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // A text that breaks off half-way leaves no partial value behind.
  if (reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) return true;
  root = Json::Value();
  return false;
}

}  // namespace core
