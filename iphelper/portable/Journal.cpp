/*
 * Writes DrelkIP's journal as text and reads it back into a Journal. formatJournal emits the head
 * line, at most one dns line and one line per route; parseJournal needs the head as the first
 * line, then splits each later line into words and hands it to readDnsLine or readRouteLine,
 * skipping lines that fail. A route written by formatJournal parses back to an equal JournalRoute.
 */
#include "iphelper/portable/Journal.h"

#include "iphelper/portable/Ipv4Text.h"

namespace iphelper {

namespace {

constexpr std::string_view JOURNAL_HEAD = "drelk-iphelper-journal 1";
constexpr size_t JOURNAL_LINE_MAX_CHARS = 200;

// "-" stands for no server so a dns line always has five words; readServer maps it back.
std::string serverText(uint32_t server) { return server == NO_DNS_SERVER ? "-" : formatIpv4(server); }

bool readServer(const std::string& text, uint32_t& server) {
  if (text == "-") {
    server = NO_DNS_SERVER;
    return true;
  }
  return parseIpv4(text, server);
}

// Zero is accepted here; ten digits at most keep the 64-bit sum from overflowing before the range
// check.
bool readNumber(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFu) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// Splits on spaces only: a tab stays inside a word, so a line separated by tabs fails its record
// check.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

bool readDnsLine(const std::vector<std::string>& w, Journal& journal) {
  // Values go into locals and reach the journal only when all five words read, so a bad dns line
  // leaves an earlier one in place; a later good dns line replaces it.
  if (w.size() != 5 || (w[2] != "dhcp" && w[2] != "static")) return false;
  uint32_t index = 0;
  DnsSetting saved;
  saved.fromDhcp = w[2] == "dhcp";
  if (!readNumber(w[1], index) || !readServer(w[3], saved.primary) || !readServer(w[4], saved.secondary))
    return false;
  journal.dnsChanged = true;
  journal.dnsInterface = index;
  journal.savedDns = saved;
  return true;
}

bool readRouteLine(const std::vector<std::string>& w, Journal& journal) {
  JournalRoute r{};
  if (w.size() != 8 || !parseIpv4(w[1], r.destination) || !parseIpv4(w[2], r.mask) ||
      !parseIpv4(w[3], r.nextHop) || !readNumber(w[4], r.interfaceIndex) || !readNumber(w[5], r.type) ||
      !readNumber(w[6], r.protocol) || !readNumber(w[7], r.metric))
    return false;
  journal.routes.push_back(r);
  return true;
}

}  // namespace

std::string formatJournal(const Journal& journal) {
  std::string text(JOURNAL_HEAD);
  text += "\n";
  if (journal.dnsChanged) {
    text += "dns " + std::to_string(journal.dnsInterface) + (journal.savedDns.fromDhcp ? " dhcp " : " static ") +
            serverText(journal.savedDns.primary) + " " + serverText(journal.savedDns.secondary) + "\n";
  }
  for (const JournalRoute& r : journal.routes) {
    text += "route " + formatIpv4(r.destination) + " " + formatIpv4(r.mask) + " " + formatIpv4(r.nextHop) + " " +
            std::to_string(r.interfaceIndex) + " " + std::to_string(r.type) + " " + std::to_string(r.protocol) +
            " " + std::to_string(r.metric) + "\n";
  }
  return text;
}

bool parseJournal(std::string_view text, Journal& journal) {
  journal = Journal();
  if (text.size() > JOURNAL_MAX_BYTES) return false;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // A trailing CR is dropped so a file with CRLF endings still matches the head.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      if (line != JOURNAL_HEAD) return false;
      first = false;
      continue;
    }
    if (line.size() > JOURNAL_LINE_MAX_CHARS) continue;
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (w[0] == "dns") readDnsLine(w, journal);
    else if (w[0] == "route") readRouteLine(w, journal);
  }
  // True once the head line was read, even with no records after it; an empty text gives false.
  return !first;
}

}  // namespace iphelper
