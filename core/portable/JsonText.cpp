#include "core/portable/JsonText.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace core {

bool parseJsonText(const std::string& text, Json::Value& root) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // The reader throws for a text nested deeper than its limit, where it would run out of
  // stack: outside text must not end a thread, so that is one more text that does not
  // parse.
  try {
    // A text that breaks off half-way leaves no partial value behind.
    if (reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) return true;
  } catch (const std::exception&) {
  }
  root = Json::Value();
  return false;
}

}  // namespace core
