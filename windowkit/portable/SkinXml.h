#pragma once
// The head of a skin document: the root element's name and attributes, read from the
// UTF-8 text of a skin file. Enough to size a window before controls are built.
#include <string>
#include <utility>
#include <vector>

namespace windowkit {

struct XmlElementHead {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order

  // The value of the first attribute called name, or nullptr.
  const std::string* attribute(const std::string& attributeName) const;
};

// Skips a byte-order mark, the XML declaration, comments, processing instructions and a
// document type, then reads the first element's start tag. Attribute values have the
// five predefined entities decoded. False when the text holds no well-formed start tag.
bool readRootElement(const std::string& text, XmlElementHead& out);

// "cx,cy" with both decimal and not negative (spaces around the numbers allowed).
bool parseSizeAttribute(const std::string& value, int& cx, int& cy);

}  // namespace windowkit
