#pragma once
// Reads "key=value" lines of one section of an INI text: section and key names without
// regard to ASCII case, the first occurrence of a key counts, ';' starts a comment line.
#include <map>
#include <string>

namespace core {

// The keys of section (names upper-cased) with their values, blanks around them cut.
std::map<std::string, std::string> readIniSection(const std::string& text, const std::string& section);

}  // namespace core
