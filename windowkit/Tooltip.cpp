/*
 * Drives one tracking tooltip window per owner. show creates that window on first use or when the
 * owner changes, and registers a single tool, keyed by owner and TOOL_ID. It then sets the text,
 * moves the tip and turns tracking on, while hide turns tracking off for the same tool. The tool's
 * text pointer goes into text_, so that member holds the shown text.
 */
#include "windowkit/Tooltip.h"

#include <commctrl.h>

namespace windowkit {

namespace {
// Wide enough for a sentence before it wraps.
constexpr int TOOLTIP_WIDTH_MAX_PIXELS = 400;
// Below the arrow cursor, not under it.
constexpr int TOOLTIP_OFFSET_PIXELS = 20;
constexpr UINT_PTR TOOL_ID = 1;

// Every message below describes the same tool through this: tracked, placed at absolute screen
// points, and identified by owner and TOOL_ID. An empty text is given as an empty literal.
TTTOOLINFOW toolFor(HWND owner, std::wstring& text) {
  TTTOOLINFOW tool = {};
  // The size every version of the common controls takes.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner;
  tool.uId = TOOL_ID;
  tool.lpszText = text.empty() ? const_cast<wchar_t*>(L"") : &text[0];
  return tool;
}
}  // namespace

void Tooltip::show(HWND owner, const std::wstring& text, POINT screen) {
  // An empty text hides the tip instead of showing an empty box.
  if (text.empty()) return hide();
  // A different owner gets a new tooltip window in place of the old one, and the tool is added
  // again for it.
  if (!window_ || owner_ != owner) {
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    window_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, owner, nullptr,
                                  nullptr, nullptr));
    // When creation fails nothing is shown and window_ stays empty, so the next show tries again.
    if (!window_) return;
    owner_ = owner;
    text_.clear();
    TTTOOLINFOW tool = toolFor(owner, text_);
    SendMessageW(window_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(window_.get(), TTM_SETMAXTIPWIDTH, 0, TOOLTIP_WIDTH_MAX_PIXELS);
  }
  text_ = text;
  TTTOOLINFOW tool = toolFor(owner, text_);
  SendMessageW(window_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  // With the cursor at (300, 200) the tip goes to (310, 220): half the offset to the right, the
  // full offset down.
  SendMessageW(window_.get(), TTM_TRACKPOSITION, 0,
               MAKELPARAM(screen.x + TOOLTIP_OFFSET_PIXELS / 2, screen.y + TOOLTIP_OFFSET_PIXELS));
  SendMessageW(window_.get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void Tooltip::hide() {
  if (!window_) return;
  TTTOOLINFOW tool = toolFor(owner_, text_);
  SendMessageW(window_.get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace windowkit
