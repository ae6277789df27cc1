/*
 * Turns kit markup into a flat list of runs. parseMarkup scans the text once, collecting plain
 * characters and decoded entities in a pending buffer, and hands each tag body to applyTag, which
 * changes a copy of the style state or emits image and line-break runs. The pending text is
 * flushed with the old style and the copy adopted only when a tag is recognised, so an unknown or
 * malformed tag stays as literal text and leaves the style untouched. escapeMarkup goes the other
 * way, turning characters the parser would read as markup into entities.
 */
#include "windowkit/portable/Markup.h"

#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

namespace {

// Style state while walking the text: nesting depths and the stacks of fonts and colours.
struct StyleState {
  // Depths rather than flags, so "<b><b>x</b>y</b>" keeps y bold.
  int bold = 0;
  int italic = 0;
  std::vector<int> fonts;
  std::vector<uint32_t> colors;
};

// Merges into the previous run when it is text of the same style, so a tag pair that changes
// nothing, such as "<b></b>", splits no text.
void appendText(std::vector<MarkupRun>& runs, const StyleState& state, std::wstring_view text) {
  MarkupRun run;
  run.bold = state.bold > 0;
  run.italic = state.italic > 0;
  run.font = state.fonts.empty() ? -1 : state.fonts.back();
  if (!state.colors.empty()) run.color = state.colors.back();
  if (!runs.empty() && runs.back().kind == MarkupRun::Kind::TEXT && runs.back().sameStyle(run)) {
    runs.back().text += text;
    return;
  }
  run.text = std::wstring(text);
  runs.push_back(std::move(run));
}

// Accepts "#" followed by one to eight hex digits. Eight digits still fit in 32 bits without
// overflow, and the mask keeps the low 24 bits, so "#1A2B3C" and "#FF1A2B3C" both give 0x1A2B3C.
std::optional<uint32_t> parseHexColor(std::wstring_view text) {
  if (text.empty() || text.front() != L'#') return std::nullopt;
  text.remove_prefix(1);
  if (text.empty() || text.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (wchar_t c : text) {
    int digit = -1;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value & 0xFFFFFFu;
}

// Applies the tag between '<' and '>' (body); false when it is no tag of the markup.
bool applyTag(std::wstring_view body, StyleState& state, std::vector<MarkupRun>& runs) {
  // A closing tag with nothing open is consumed but changes nothing, because depths stop at zero
  // and empty stacks are not popped.
  if (body == L"b") return ++state.bold, true;
  if (body == L"/b") return state.bold = state.bold > 0 ? state.bold - 1 : 0, true;
  if (body == L"i") return ++state.italic, true;
  if (body == L"/i") return state.italic = state.italic > 0 ? state.italic - 1 : 0, true;
  if (body == L"/f") {
    if (!state.fonts.empty()) state.fonts.pop_back();
    return true;
  }
  if (body == L"/c") {
    if (!state.colors.empty()) state.colors.pop_back();
    return true;
  }
  if (body == L"n") {
    MarkupRun run;
    run.kind = MarkupRun::Kind::LINE_BREAK;
    runs.push_back(run);
    return true;
  }
  // Tags with an argument have a one-letter name and a space, as in "f 3", "c #ff0000" or "i
  // logo.bmp". A bare "i" was already matched above as italic.
  if (body.size() < 3 || body[1] != L' ') return false;
  std::wstring_view argument = body.substr(2);
  while (!argument.empty() && argument.front() == L' ') argument.remove_prefix(1);
  while (!argument.empty() && argument.back() == L' ') argument.remove_suffix(1);
  if (argument.empty()) return false;
  switch (body[0]) {
    case L'f': {
      std::optional<int> font = parseInteger(argument);
      // Negative font ids are rejected, since -1 in a run means the control's own font.
      if (!font || *font < 0) return false;
      state.fonts.push_back(*font);
      return true;
    }
    case L'c': {
      std::optional<uint32_t> color = parseHexColor(argument);
      if (!color) return false;
      state.colors.push_back(*color);
      return true;
    }
    case L'i': {
      MarkupRun run;
      run.kind = MarkupRun::Kind::IMAGE;
      // Only the part before the first inner space is taken as the file.
      run.text = std::wstring(argument.substr(0, argument.find(L' ')));
      runs.push_back(std::move(run));
      return true;
    }
    default:
      return false;
  }
}

// The character of the entity at text[0] ('&') and its length; nothing when it is none.
std::optional<std::pair<wchar_t, size_t>> readEntity(std::wstring_view text) {
  // Named entities are tried first. Otherwise the form is "&#n;" with n from 1 to 0xFFFF; for
  // example "&#60;" gives '<' and a length of 5.
  static const struct {
    const wchar_t* name;
    wchar_t ch;
  } kNamed[] = {{L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
  for (const auto& e : kNamed) {
    std::wstring_view name(e.name);
    if (text.substr(0, name.size()) == name) return std::make_pair(e.ch, name.size());
  }
  if (text.size() < 4 || text[1] != L'#') return std::nullopt;
  size_t end = text.find(L';');
  // The first ';' in the rest of the text must come within ten characters, which bounds the digits
  // handed to parseInteger.
  if (end == std::wstring_view::npos || end > 10) return std::nullopt;
  std::optional<int> code = parseInteger(text.substr(2, end - 2));
  if (!code || *code <= 0 || *code > 0xFFFF) return std::nullopt;
  return std::make_pair(static_cast<wchar_t>(*code), end + 1);
}

}  // namespace

std::vector<MarkupRun> parseMarkup(std::wstring_view text) {
  std::vector<MarkupRun> runs;
  StyleState state;
  std::wstring pending;
  auto flush = [&] {
    if (!pending.empty()) appendText(runs, state, pending);
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    wchar_t c = text[i];
    if (c == L'<') {
      size_t close = text.find(L'>', i + 1);
      if (close != std::wstring_view::npos) {
        // The tag is tried on copies, so a failing tag leaves both state and runs unchanged, and
        // its '<' falls through to be added as a plain character.
        StyleState next = state;
        std::vector<MarkupRun> tagRuns;
        if (applyTag(text.substr(i + 1, close - i - 1), next, tagRuns)) {
          flush();  // the text so far keeps the style it had
          state = std::move(next);
          for (MarkupRun& run : tagRuns) runs.push_back(std::move(run));
          i = close + 1;
          continue;
        }
      }
    } else if (c == L'&') {
      // An '&' that starts no entity is kept as it stands.
      if (auto entity = readEntity(text.substr(i))) {
        pending += entity->first;
        i += entity->second;
        continue;
      }
    }
    pending += c;
    ++i;
  }
  flush();
  return runs;
}

// Every character that parseMarkup treats specially becomes an entity. "%" becomes "&#37;", which
// readEntity turns back into '%' when the markup is read.
std::wstring escapeMarkup(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'&': out += L"&amp;"; break;
      // A language token is replaced before markup is read: "%" must not survive as itself.
      case L'%': out += L"&#37;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace windowkit
