#pragma once
// The kit's text markup (labels with show-html on): "<b>..</b>" bold, "<i>..</i>" italic,
// "<i file>" an image of the skin, "<f n>..</f>" skin font n, "<c #rrggbb>..</c>" a colour,
// "<n>" a line break; "&lt;" "&gt;" "&amp;" and "&#n;" stand for characters. A "<" that
// starts no known tag is drawn as it stands.
//
// Text from outside (service names, messages) goes into markup only through
// escapeMarkup, which also keeps language tokens ("%{n}") in it from being replaced.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace windowkit {

struct MarkupRun {
  enum class Kind { TEXT, IMAGE, LINE_BREAK };
  Kind kind = Kind::TEXT;
  std::wstring text;  // TEXT: the characters; IMAGE: the file
  bool bold = false;
  bool italic = false;
  int font = -1;                 // a skin font id; -1: the control's own font
  std::optional<uint32_t> color;  // 0xRRGGBB; none: the control's colour

  bool sameStyle(const MarkupRun& other) const {
    return bold == other.bold && italic == other.italic && font == other.font && color == other.color;
  }
};

// The runs of a marked-up text in order; neighbouring text runs of one style are joined.
std::vector<MarkupRun> parseMarkup(std::wstring_view text);

// The text as markup that draws exactly these characters.
std::wstring escapeMarkup(std::wstring_view text);

}  // namespace windowkit
