/*
 * Implements label drawing and the label's skin attributes. Each setter stores its value and
 * invalidates the control. setAttribute parses skin strings and feeds them to those setters.
 * paintText passes textRect and the effective colour to drawText. drawText resolves language
 * tokens, then either draws plain text through the renderer or parses the markup into cached runs
 * and draws those. CTextUI only changes the starting style to top-left, word-broken text.
 */
#include "windowkit/LabelUI.h"

#include "windowkit/MarkupText.h"
#include "windowkit/MultiLanguage.h"
#include "windowkit/PaintManagerUI.h"
#include "windowkit/portable/AttributeValues.h"

namespace windowkit {

namespace {

constexpr UINT HORIZONTAL_ALIGN_BITS = DT_LEFT | DT_CENTER | DT_RIGHT;
constexpr UINT VERTICAL_ALIGN_BITS = DT_TOP | DT_VCENTER | DT_BOTTOM;

// "left", "center" or "right" for align; "top", "vcenter" (or "center") or "bottom" for
// valign. Nothing for any other word.
std::optional<UINT> alignBits(const std::wstring& word, bool vertical) {
  // Matching ignores ASCII case, so "Right" and "RIGHT" work.
  std::wstring w = asciiLower(word);
  if (!vertical) {
    if (w == L"left") return DT_LEFT;
    if (w == L"center") return DT_CENTER;
    if (w == L"right") return DT_RIGHT;
  } else {
    if (w == L"top") return DT_TOP;
    // "center" is taken for valign too, so the same word centres on either axis.
    if (w == L"vcenter" || w == L"center") return DT_VCENTER;
    if (w == L"bottom") return DT_BOTTOM;
  }
  return std::nullopt;
}

}  // namespace

const wchar_t* CLabelUI::getClass() const { return L"Label"; }

void* CLabelUI::getInterface(const std::wstring& name) {
  return name == L"Label" ? this : CControlUI::getInterface(name);
}

void CLabelUI::setTextColor(UIColor color) {
  textColor_ = color;
  invalidate();
}

void CLabelUI::setDisabledTextColor(UIColor color) {
  disabledTextColor_ = color;
  invalidate();
}

void CLabelUI::setFont(int font) {
  font_ = font;
  invalidate();
}

void CLabelUI::setTextStyle(UINT style) {
  textStyle_ = style;
  invalidate();
}

void CLabelUI::setTextPadding(const RECT& padding) {
  textPadding_ = padding;
  invalidate();
}

void CLabelUI::setShowHtml(bool showHtml) {
  showHtml_ = showHtml;
  invalidate();
}

RECT CLabelUI::textRect() const {
  return RECT{rect_.left + textPadding_.left, rect_.top + textPadding_.top,
              rect_.right - textPadding_.right, rect_.bottom - textPadding_.bottom};
}

UIColor CLabelUI::effectiveTextColor(bool enabled) const {
  if (enabled) {
    // A stored 0 means unset and falls through to the window default; without a manager, opaque
    // black is used.
    if (textColor_) return textColor_;
    return manager_ ? manager_->getDefaultTextColor() : 0xFF000000;
  }
  if (disabledTextColor_) return disabledTextColor_;
  return manager_ ? manager_->getDefaultDisabledColor() : 0xFFA7A6AA;
}

void CLabelUI::paintText(HDC dc) {
  if (getText().empty()) return;
  drawText(dc, textRect(), getText(), effectiveTextColor(isEnabled()));
}

void CLabelUI::drawText(HDC dc, const RECT& rect, const std::wstring& text, UIColor color) {
  if (!manager_ || text.empty()) return;
  // Token resolution runs only when "%{" occurs in the text.
  const std::wstring resolved = text.find(L"%{") == std::wstring::npos ? text : windowkit::resolveLanguageTokens(text);
  if (!showHtml_) {
    Renderer::drawPlainText(dc, rect, resolved, color, manager_->fonts().get(font_), textStyle_);
    return;
  }
  // Parsing happens only when the resolved text changed; because of the empty check, a text that
  // parses to no runs is parsed again on every paint.
  if (resolved != markupSource_ || markupRuns_.empty()) {
    markupRuns_ = parseMarkup(resolved);
    markupSource_ = resolved;
  }
  // The markup drawer gets the font id, not a handle, so bold and italic runs can derive their
  // variants from it.
  drawMarkup(dc, *manager_, rect, markupRuns_, color, font_, textStyle_);
}

bool CLabelUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"textcolor" || name == L"disabledtextcolor") {
    std::optional<uint32_t> color = parseColor(value);
    if (!color) return false;
    if (name == L"textcolor") setTextColor(*color);
    else setDisabledTextColor(*color);
    return true;
  }
  if (name == L"font") {
    std::optional<int> font = parseInteger(value);
    if (!font) return false;
    setFont(*font);
    return true;
  }
  if (name == L"align" || name == L"valign") {
    bool vertical = name == L"valign";
    std::optional<UINT> bits = alignBits(value, vertical);
    if (!bits) return false;
    // Only the axis being set is cleared; valign=bottom on DT_VCENTER|DT_SINGLELINE (0x24) clears
    // 0x4 and adds DT_BOTTOM, giving 0x28.
    UINT keep = textStyle_ & ~(vertical ? VERTICAL_ALIGN_BITS : HORIZONTAL_ALIGN_BITS);
    setTextStyle(keep | *bits);
    return true;
  }
  if (name == L"textpadding") {
    std::optional<Box> box = parseBox(value);
    if (!box) return false;
    // The parsed box is used as left, top, right, bottom insets from the control's edges.
    setTextPadding(RECT{box->left, box->top, box->right, box->bottom});
    return true;
  }
  if (name == L"showhtml" || name == L"endellipsis" || name == L"singleline" || name == L"wordbreak") {
    std::optional<bool> on = parseBoolean(value);
    if (!on) return false;
    if (name == L"showhtml") {
      setShowHtml(*on);
      return true;
    }
    // The three flags share one path; only showhtml is a separate property rather than a DT_ bit.
    UINT bit = name == L"endellipsis" ? DT_END_ELLIPSIS : name == L"singleline" ? DT_SINGLELINE : DT_WORDBREAK;
    UINT style = *on ? (textStyle_ | bit) : (textStyle_ & ~bit);
    // A text that breaks at words is not single line, and the other way round.
    if (*on && bit == DT_WORDBREAK) style &= ~DT_SINGLELINE;
    if (*on && bit == DT_SINGLELINE) style &= ~DT_WORDBREAK;
    setTextStyle(style);
    return true;
  }
  // Names not handled here go to the base control, which decides whether they are known.
  return CControlUI::setAttribute(name, value);
}

// Overrides the label's single-line, vertically centred default.
CTextUI::CTextUI() { setTextStyle(DT_LEFT | DT_TOP | DT_WORDBREAK); }

const wchar_t* CTextUI::getClass() const { return L"Text"; }

void* CTextUI::getInterface(const std::wstring& name) {
  return name == L"Text" ? this : CLabelUI::getInterface(name);
}

}  // namespace windowkit
