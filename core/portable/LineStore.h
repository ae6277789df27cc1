#pragma once
// The lines of every area as the service listed them, without locking (AppState guards
// it). Areas are keyed by their exact name; lines by id without regard to case.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/portable/ServerRecord.h"

namespace core {

class LineStore {
 public:
  void clear();
  // Stores or replaces one line; a latency of 0 keeps the stored line's latency.
  void store(const ServerRecord& record);
  // Appends copies of the area's lines that offer one of the protocols of mask.
  void list(const std::wstring& area, int32_t protocolMask, std::vector<ServerRecord>& out) const;
  // The first line with the id, searching areas in ascending order of their names.
  bool find(const std::wstring& id, ServerRecord& out) const;
  // Every area name followed by a NUL, then one more NUL.
  std::wstring areaNameBlock() const;
  // Replaces the latency of a stored line; false (and nothing stored) when it is gone.
  bool updateLatency(const std::wstring& area, const std::wstring& id, int32_t latency);

 private:
  // An area's lines in the order listed, with their positions by case-folded id, so
  // storing a long area stays linear.
  struct Area {
    std::vector<ServerRecord> lines;
    std::unordered_map<std::wstring, size_t> byId;

    ServerRecord* line(const wchar_t* id);
    const ServerRecord* line(const wchar_t* id) const;
  };

  std::map<std::wstring, Area> servers_;
  std::vector<std::wstring> areaNames_;
};

}  // namespace core
