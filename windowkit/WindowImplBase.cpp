#include "windowkit/WindowImplBase.h"

#include "windowkit/KitResources.h"
#include "windowkit/portable/SkinXml.h"

namespace windowkit {

namespace {
const char WINDOW_ELEMENT[] = "Window";
}  // namespace

LRESULT WindowImplBase::onWindowClose(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

LRESULT WindowImplBase::onCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

bool WindowImplBase::buildSkin() {
  skinError_.clear();
  std::wstring path = skinFolder() + skinFile();
  std::string text;
  if (!loadSkinFile(path, text)) {
    skinError_ = L"skin file not found: " + path;
    return false;
  }
  XmlElementHead root;
  if (!readRootElement(text, root) || root.name != WINDOW_ELEMENT) {
    skinError_ = L"skin file has no Window element: " + path;
    return false;
  }
  const std::string* size = root.attribute("size");
  int cx = 0;
  int cy = 0;
  if (size && parseSizeAttribute(*size, cx, cy)) resizeClient(cx, cy);
  return true;
}

LRESULT WindowImplBase::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE:
      if (!buildSkin()) return -1;
      onWindowInit();
      return 0;
    case WM_CLOSE:
      result = onWindowClose(message, wParam, lParam, handled);
      break;
    default:
      result = onCustomMessage(message, wParam, lParam, handled);
      break;
  }
  if (handled) return result;
  return CWindowWnd::handleMessage(message, wParam, lParam);
}

}  // namespace windowkit
