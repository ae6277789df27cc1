/*
 * Reads only the start tag of a skin document's root element. findFirstElement steps over a
 * byte-order mark and any leading declarations, comments and doctype. readRootElement then takes
 * the element name and each quoted attribute, decoding the five predefined entities through
 * decodeValue. Nothing after the root's closing '>' is examined. parseSizeAttribute turns a
 * "cx,cy" value from those attributes into two bounded integers.
 */
#include "windowkit/portable/SkinXml.h"

#include <cstring>

namespace windowkit {

namespace {

// Skin sizes beyond this are not screen sizes but mistakes.
constexpr long SIZE_MAX_PIXELS = 100000;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameChar(char c) {
  // Any byte except white space, NUL and the listed delimiters counts, so non-ASCII UTF-8 bytes in
  // names pass unchecked.
  return c != '\0' && !isSpace(c) && !strchr("<>/=\"'?!", c);
}

bool startsWith(const std::string& text, size_t pos, const char* prefix) {
  return text.compare(pos, strlen(prefix), prefix) == 0;
}

// Moves pos past the end marker; false when it never comes.
bool skipPast(const std::string& text, size_t& pos, const char* end) {
  size_t found = text.find(end, pos);
  if (found == std::string::npos) return false;
  pos = found + strlen(end);
  return true;
}

// Decodes one of the predefined entities starting at '&'; anything else stays as it
// stands.
size_t decodeReference(const std::string& raw, size_t pos, std::string& out) {
  // Unknown references such as "&#65;" stay as literal text: the '&' is copied and scanning
  // resumes after it.
  static const struct {
    const char* name;
    char ch;
  } ENTITIES[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& e : ENTITIES) {
    if (startsWith(raw, pos, e.name)) {
      out += e.ch;
      return pos + strlen(e.name);
    }
  }
  out += '&';
  return pos + 1;
}

std::string decodeValue(const std::string& raw) {
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] == '&') {
      i = decodeReference(raw, i, out);
    } else {
      out += raw[i++];
    }
  }
  return out;
}

void skipSpaces(const std::string& text, size_t& pos) {
  while (pos < text.size() && isSpace(text[pos])) ++pos;
}

// Moves pos to the '<' of the first element, past everything that comes before one.
bool findFirstElement(const std::string& text, size_t& pos) {
  // Skips the UTF-8 byte-order mark.
  if (startsWith(text, 0, "\xEF\xBB\xBF")) pos = 3;
  for (;;) {
    skipSpaces(text, pos);
    // Any text other than white space before the first element makes the document fail.
    if (pos >= text.size() || text[pos] != '<') return false;
    if (startsWith(text, pos, "<?")) {
      if (!skipPast(text, pos, "?>")) return false;
    } else if (startsWith(text, pos, "<!--")) {
      if (!skipPast(text, pos, "-->")) return false;
    } else if (startsWith(text, pos, "<!")) {
      // Other "<!" constructs, such as a doctype, end at their first '>'.
      if (!skipPast(text, pos, ">")) return false;
    } else {
      return true;
    }
  }
}

}  // namespace

const std::string* XmlElementHead::attribute(const std::string& attributeName) const {
  for (const auto& a : attributes)
    if (a.first == attributeName) return &a.second;
  return nullptr;
}

bool readRootElement(const std::string& text, XmlElementHead& out) {
  // Cleared first, so on any failure out holds an empty head.
  out = XmlElementHead();
  size_t pos = 0;
  if (!findFirstElement(text, pos)) return false;
  ++pos;  // '<'
  size_t nameStart = pos;
  while (pos < text.size() && isNameChar(text[pos])) ++pos;
  if (pos == nameStart) return false;
  XmlElementHead head;
  head.name = text.substr(nameStart, pos - nameStart);
  for (;;) {
    size_t before = pos;
    skipSpaces(text, pos);
    if (pos >= text.size()) return false;
    // The tag may end after the name or after any attribute, with '>' or "/>".
    if (text[pos] == '>' || startsWith(text, pos, "/>")) break;
    // Because of this check, "<skin a='1'b='2'>" is rejected: b follows the closing quote with no
    // space.
    if (pos == before) return false;  // attributes are separated by white space
    size_t attrStart = pos;
    while (pos < text.size() && isNameChar(text[pos])) ++pos;
    if (pos == attrStart) return false;
    std::string attrName = text.substr(attrStart, pos - attrStart);
    skipSpaces(text, pos);
    if (pos >= text.size() || text[pos] != '=') return false;
    ++pos;
    skipSpaces(text, pos);
    if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) return false;
    char quote = text[pos++];
    size_t valueEnd = text.find(quote, pos);
    if (valueEnd == std::string::npos) return false;
    std::string raw = text.substr(pos, valueEnd - pos);
    // A raw '<' in an attribute value makes the whole tag fail rather than being decoded.
    if (raw.find('<') != std::string::npos) return false;
    // For example, size="300,200" is stored as ("size", "300,200"). A repeated name is kept too,
    // but attribute() returns the first one.
    head.attributes.emplace_back(attrName, decodeValue(raw));
    pos = valueEnd + 1;
  }
  out = std::move(head);
  return true;
}

// For example, " 300 , 200 " gives 300 and 200, while "300,", "-1,2" and "300,200px" all fail.
bool parseSizeAttribute(const std::string& value, int& cx, int& cy) {
  long numbers[2] = {};
  size_t pos = 0;
  for (int k = 0; k < 2; ++k) {
    while (pos < value.size() && value[pos] == ' ') ++pos;
    size_t digitsStart = pos;
    long n = 0;
    while (pos < value.size() && value[pos] >= '0' && value[pos] <= '9') {
      n = n * 10 + (value[pos] - '0');
      // Checked at every digit, so n never grows past ten times the limit plus nine and cannot
      // overflow.
      if (n > SIZE_MAX_PIXELS) return false;
      ++pos;
    }
    if (pos == digitsStart) return false;
    while (pos < value.size() && value[pos] == ' ') ++pos;
    numbers[k] = n;
    if (k == 0) {
      if (pos >= value.size() || value[pos] != ',') return false;
      ++pos;
    }
  }
  if (pos != value.size()) return false;
  // cx and cy are written only on success.
  cx = static_cast<int>(numbers[0]);
  cy = static_cast<int>(numbers[1]);
  return true;
}

}  // namespace windowkit
