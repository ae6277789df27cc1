/*
 * Keeps each area's lines in listing order, with an index from ASCII case-folded id to position. A
 * separate list holds the area names in the order they first appeared. store() is where areas and
 * lines are added, and clear() empties both the map and the name list. list, find and
 * updateLatency look up an area by its exact name and a line through the folded index.
 */
#include "core/portable/LineStore.h"

namespace core {

namespace {

// Only A to Z are folded, so "Ä" and "ä" stay different ids.
wchar_t foldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

std::wstring foldedId(const wchar_t* id) {
  std::wstring folded(id);
  for (wchar_t& c : folded) c = foldAscii(c);
  return folded;
}

}  // namespace

void LineStore::clear() {
  servers_.clear();
  areaNames_.clear();
}

const ServerRecord* LineStore::Area::line(const wchar_t* id) const {
  auto found = byId.find(foldedId(id));
  return found == byId.end() ? nullptr : &lines[found->second];
}

ServerRecord* LineStore::Area::line(const wchar_t* id) {
  // This reuses the const lookup; the result points into lines, which this non-const Area owns.
  return const_cast<ServerRecord*>(static_cast<const Area*>(this)->line(id));
}

void LineStore::store(const ServerRecord& record) {
  auto [place, newArea] = servers_.try_emplace(record.area);
  if (newArea) areaNames_.push_back(record.area);
  Area& area = place->second;
  // The index given is the position the line will take after push_back. For example, storing "HK1"
  // and then "hk1" finds the same key "hk1" and replaces the first record.
  auto [position, newLine] = area.byId.try_emplace(foldedId(record.id), area.lines.size());
  if (newLine) {
    area.lines.push_back(record);
    return;
  }
  ServerRecord& stored = area.lines[position->second];
  int32_t kept = stored.latency;
  stored = record;
  // The whole record is replaced, and then a new latency of 0 is swapped back for the one stored
  // before.
  if (record.latency == 0) stored.latency = kept;
}

void LineStore::list(const std::wstring& area, int32_t protocolMask,
                     std::vector<ServerRecord>& out) const {
  auto found = servers_.find(area);
  if (found == servers_.end()) return;
  for (const ServerRecord& line : found->second.lines)
    if (line.protocols & protocolMask) out.push_back(line);
}

bool LineStore::find(const std::wstring& id, ServerRecord& out) const {
  // std::map orders wide texts by their 16-bit code units.
  for (const auto& area : servers_) {
    if (const ServerRecord* line = area.second.line(id.c_str())) {
      out = *line;
      return true;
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
  // The extra NUL ends the block, so no areas gives just one NUL.
  block.push_back(L'\0');
  return block;
}

bool LineStore::updateLatency(const std::wstring& area, const std::wstring& id, int32_t latency) {
  auto found = servers_.find(area);
  ServerRecord* line = found == servers_.end() ? nullptr : found->second.line(id.c_str());
  if (!line) return false;
  line->latency = latency;
  return true;
}

}  // namespace core
