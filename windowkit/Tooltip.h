#pragma once
// The window's tooltip: one native tooltip window, made on first use and shown beside
// the mouse while it rests on a control that has a tooltip text.
#include <windows.h>

#include <string>

#include "base/HandleOwner.h"

namespace windowkit {

class Tooltip {
 public:
  // Shows text at the screen point (below and right of the cursor) for owner's window.
  void show(HWND owner, const std::wstring& text, POINT screen);
  void hide();
  HWND window() const { return window_.get(); }

 private:
  base::UniqueWindow window_;
  HWND owner_ = nullptr;
  std::wstring text_;
};

}  // namespace windowkit
