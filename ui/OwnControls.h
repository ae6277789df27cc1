#pragma once
// The program's own controls, made by the window's builder callback for the skin classes
// "Icon", "TileItem" and "UserConfig".
#include <cstdint>
#include <string>

#include "base/HandleOwner.h"
#include "windowkit/ContainerUI.h"
#include "windowkit/ControlUI.h"

namespace ui {

// Draws an icon, centred, at the size its hotspot gives (for an icon, twice the centre).
class CIconUI : public windowkit::CControlUI {
 public:
  static constexpr wchar_t CLASS_NAME[] = L"Icon";
  const wchar_t* getClass() const override { return CLASS_NAME; }
  void* getInterface(const std::wstring& name) override;
  // Takes ownership of icon (nullptr: none).
  void setIcon(HICON icon);
  void paintBkImage(HDC dc) override;

 private:
  base::UniqueIcon icon_;
};

// A container whose mouse entering and leaving go out as "mouseenter" and "mouseleave";
// every event then goes to its parent, not to the container's own handling.
class CTileItemUI : public windowkit::CContainerUI {
 public:
  static constexpr wchar_t CLASS_NAME[] = L"TileItem";
  const wchar_t* getClass() const override { return CLASS_NAME; }
  void* getInterface(const std::wstring& name) override;
  void doEvent(windowkit::TEventUI& e) override;
};

// An invisible control that carries the skin's option word ("userconfig").
class CConfigUI : public windowkit::CControlUI {
 public:
  static constexpr wchar_t CLASS_NAME[] = L"UserConfig";
  CConfigUI() { setVisible(false); }
  const wchar_t* getClass() const override { return CLASS_NAME; }
  void* getInterface(const std::wstring& name) override;
  uint32_t getOptionWord() const { return optionWord_; }
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 private:
  uint32_t optionWord_ = 0;
};

}  // namespace ui
