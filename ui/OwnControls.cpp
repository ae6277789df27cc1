/*
 * Implements three custom controls: an icon drawn centred in its box, a tile item that reports
 * mouse enter and leave and passes every event to its parent, and a control that reads a
 * userconfig attribute into a 32-bit option word. Each answers getInterface for its own class name
 * and defers to its base otherwise.
 */
#include "ui/OwnControls.h"

#include <cwctype>

#include "core/Logging.h"
#include "ui/portable/UserConfig.h"

namespace ui {

void* CIconUI::getInterface(const std::wstring& name) {
  return name == CLASS_NAME ? this : CControlUI::getInterface(name);
}

void CIconUI::setIcon(HICON icon) {
  icon_.reset(icon);
  invalidate();
}

void CIconUI::paintBkImage(HDC dc) {
  if (!icon_) return;
  ICONINFO info = {};
  if (!GetIconInfo(icon_.get(), &info)) return;
  // GetIconInfo hands out copies of the icon's bitmaps.
  base::UniqueBitmap mask(info.hbmMask);
  base::UniqueBitmap colour(info.hbmColor);
  // For an icon the hotspot is its centre, so twice it is the full size; hotspot 16,16 draws 32 by
  // 32.
  const int width = static_cast<int>(info.xHotspot) * 2;
  const int height = static_cast<int>(info.yHotspot) * 2;
  const RECT& place = getPos();
  const int left = place.left + (getWidth() - width) / 2;
  const int top = place.top + (getHeight() - height) / 2;
  DrawIconEx(dc, left, top, icon_.get(), width, height, 0, nullptr, DI_NORMAL);
}

void* CTileItemUI::getInterface(const std::wstring& name) {
  return name == CLASS_NAME ? this : CContainerUI::getInterface(name);
}

void CTileItemUI::doEvent(windowkit::TEventUI& e) {
  if (e.type == windowkit::UIEvent::MOUSE_ENTER) sendNotify(windowkit::NOTIFY_MOUSEENTER, e.wParam, e.lParam);
  if (e.type == windowkit::UIEvent::MOUSE_LEAVE) sendNotify(windowkit::NOTIFY_MOUSELEAVE, e.wParam, e.lParam);
  // The base class's handling is not called; the parent receives every event.
  if (CControlUI* parent = getParent()) parent->event(e);
}

void* CConfigUI::getInterface(const std::wstring& name) {
  return name == CLASS_NAME ? this : CControlUI::getInterface(name);
}

bool CConfigUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  std::wstring lower(name);
  // The attribute name matches without regard to case; the base still sees every attribute as
  // given.
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  if (lower == L"userconfig") {
    UserConfigWord parsed = parseUserConfig(value);
    // The word is 32 bits: a larger number is kept as all bits set, and said so.
    if (parsed.clamped) DRELK_LOG_INFO("userconfig value beyond 32 bits, taken as 0xFFFFFFFF");
    optionWord_ = parsed.word;
  }
  return CControlUI::setAttribute(name, value);
}

}  // namespace ui
