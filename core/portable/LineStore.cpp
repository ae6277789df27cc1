#include "core/portable/LineStore.h"

#include <algorithm>

namespace core {

namespace {

wchar_t foldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

ServerRecord* findLine(std::vector<ServerRecord>& lines, const wchar_t* id) {
  for (ServerRecord& line : lines)
    if (sameLineId(line.id, id)) return &line;
  return nullptr;
}

}  // namespace

bool sameLineId(const wchar_t* a, const wchar_t* b) {
  for (;; ++a, ++b) {
    if (foldAscii(*a) != foldAscii(*b)) return false;
    if (*a == L'\0') return true;
  }
}

void LineStore::clear() {
  servers_.clear();
  areaNames_.clear();
}

std::vector<ServerRecord>* LineStore::linesOf(const std::wstring& area) {
  auto found = servers_.find(area);
  return found == servers_.end() ? nullptr : &found->second;
}

void LineStore::store(const ServerRecord& record) {
  std::vector<ServerRecord>& lines = servers_[record.area];
  if (ServerRecord* stored = findLine(lines, record.id)) {
    int32_t kept = stored->latency;
    *stored = record;
    if (record.latency == 0) stored->latency = kept;
  } else {
    lines.push_back(record);
  }
  if (std::find(areaNames_.begin(), areaNames_.end(), record.area) == areaNames_.end())
    areaNames_.push_back(record.area);
}

void LineStore::list(const std::wstring& area, int32_t protocolMask,
                     std::vector<ServerRecord>& out) const {
  auto found = servers_.find(area);
  if (found == servers_.end()) return;
  for (const ServerRecord& line : found->second)
    if (line.protocols & protocolMask) out.push_back(line);
}

bool LineStore::find(const std::wstring& id, ServerRecord& out) const {
  // std::map orders wide texts by their 16-bit code units.
  for (const auto& area : servers_) {
    for (const ServerRecord& line : area.second) {
      if (sameLineId(line.id, id.c_str())) {
        out = line;
        return true;
      }
    }
  }
  return false;
}

std::wstring LineStore::areaNameBlock() const {
  std::wstring block;
  for (const std::wstring& name : areaNames_) {
    block += name;
    block.push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

bool LineStore::updateLatency(const std::wstring& area, const std::wstring& id, int32_t latency) {
  std::vector<ServerRecord>* lines = linesOf(area);
  ServerRecord* line = lines ? findLine(*lines, id.c_str()) : nullptr;
  if (!line) return false;
  line->latency = latency;
  return true;
}

}  // namespace core
