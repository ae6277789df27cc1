/*
 * Splits the command line at blanks and tabs and drops the program name when the text does not
 * start with a blank. It accepts only two remaining words that are decimal ids from 1 to
 * 0xFFFFFFFF, and args changes only on success.
 */
#include "monitor/portable/MonitorArgs.h"

#include <vector>

namespace monitor {

namespace {

constexpr uint64_t PROCESS_ID_MAX = 0xFFFFFFFFull;

bool readId(const std::wstring& text, uint32_t& id) {
  // Ten digits at most keep the uint64_t sum below 10^10, so it cannot overflow before the range
  // check.
  if (text.empty() || text.size() > 10) return false;
  uint64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + static_cast<uint64_t>(c - L'0');
  }
  if (value == 0 || value > PROCESS_ID_MAX) return false;
  id = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

bool parseMonitorArgs(const std::wstring& commandLine, MonitorArgs& args) {
  std::vector<std::wstring> words;
  size_t at = 0;
  while (at < commandLine.size()) {
    const size_t start = commandLine.find_first_not_of(L" \t", at);
    if (start == std::wstring::npos) break;
    const size_t end = commandLine.find_first_of(L" \t", start);
    words.push_back(commandLine.substr(start, end - start));
    at = end == std::wstring::npos ? commandLine.size() : end;
  }
  // The client's form begins with a blank: an empty program name. Otherwise the first word
  // is the program.
  const bool programNamed = !commandLine.empty() && commandLine[0] != L' ' && commandLine[0] != L'\t';
  // " 1234 5678" keeps both words; "m.exe 1234 5678" drops "m.exe".
  if (programNamed && !words.empty()) words.erase(words.begin());
  MonitorArgs parsed;
  if (words.size() != 2 || !readId(words[0], parsed.clientPid) || !readId(words[1], parsed.enginePid))
    return false;
  args = parsed;
  return true;
}

}  // namespace monitor
