/*
 * Walks the text line by line and trims each line. It tracks whether the last section header names
 * the wanted section, and collects key=value lines only while inside it.
 */
#include "core/portable/IniText.h"

#include <cctype>

namespace core {

namespace {
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::map<std::string, std::string> readIniSection(const std::string& text, const std::string& section) {
  std::map<std::string, std::string> keys;
  const std::string wanted = upper(section);
  bool inSection = false;
  size_t pos = 0;
  // Using <= lets a last line with no '\n' be read; after that line pos becomes size + 1, which
  // ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // A header with no ']' also leaves the section, so its keys are skipped.
      inSection = close != std::string::npos && upper(trim(line.substr(1, close - 1))) == wanted;
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // emplace leaves an existing key as it is, so a repeated key keeps its first value.
    keys.emplace(upper(trim(line.substr(0, eq))), trim(line.substr(eq + 1)));
  }
  return keys;
}

}  // namespace core
