#pragma once
// Texts by numeric id that one layer fills and another reads: the client's language
// texts are loaded by core and drawn by the window kit, and neither includes the other.
#include <string>

namespace base {

class ITextTable {
 public:
  // True and the text when id has one.
  virtual bool text(int id, std::wstring& out) const = 0;

 protected:
  ~ITextTable() = default;
};

}  // namespace base
