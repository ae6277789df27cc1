#pragma once
// The fonts of one skin, by the ids the skin gives them: made once when the skin is built
// and kept until the window goes, with the bold and italic variants that markup asks for
// made on first use. Without a font of its own the skin draws with the system's message
// font.
#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "base/HandleOwner.h"

namespace windowkit {

struct FontSpec {
  std::wstring name;
  int size = 12;  // pixels, the height of the em
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

class FontTable {
 public:
  FontTable();
  // Makes font id; the default one draws every control without a font of its own. False
  // when the system cannot make it.
  bool add(int id, const FontSpec& spec, bool isDefault);
  bool has(int id) const { return fonts_.count(id) != 0; }
  // The font of id; the default font for -1 or an id the skin lacks.
  HFONT get(int id) const;
  // The font of id with bold and italic added.
  HFONT variant(int id, bool bold, bool italic);
  // The metrics of a font the table made (measured once).
  const TEXTMETRICW& metrics(HFONT font);

 private:
  std::map<int, base::UniqueFont> fonts_;
  int defaultId_ = -1;
  base::UniqueFont systemFont_;
  std::map<std::tuple<HFONT, bool, bool>, base::UniqueFont> variants_;
  std::map<HFONT, TEXTMETRICW> metrics_;
};

}  // namespace windowkit
