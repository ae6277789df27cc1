#pragma once
// Buttons: a label that shows its state (hot under the mouse, pushed while pressed,
// focused, disabled) with state images, colours and text colours, and sends "click"
// when the mouse is released over it after a press, or on Space or Enter while focused.
// Subclasses may draw more (per-state texts): the paint steps are virtual and the state
// is readable.
#include "windowkit/LabelUI.h"

namespace windowkit {

class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  // UISTATE_ bits: hot, pushed and captured from the mouse; focused and disabled follow the
  // window's focus and the control's enabled state.
  UINT getButtonState() const;
  bool isHot() const { return (state_ & UISTATE_HOT) != 0; }
  bool isPushed() const { return (state_ & UISTATE_PUSHED) != 0; }

  bool setNormalImage(const std::wstring& image) { return setImage(normalImage_, image); }
  bool setHotImage(const std::wstring& image) { return setImage(hotImage_, image); }
  bool setPushedImage(const std::wstring& image) { return setImage(pushedImage_, image); }
  bool setFocusedImage(const std::wstring& image) { return setImage(focusedImage_, image); }
  // 0: none (the plain text colour is used).
  UIColor getHotTextColor() const { return hotTextColor_; }
  void setHotTextColor(UIColor color);
  UIColor getPushedTextColor() const { return pushedTextColor_; }
  void setPushedTextColor(UIColor color);
  UIColor getFocusedTextColor() const { return focusedTextColor_; }
  void setFocusedTextColor(UIColor color);
  UIColor getHotBkColor() const { return hotBkColor_; }
  void setHotBkColor(UIColor color);

  bool wantsTabStop() const override { return true; }
  bool activate() override;
  void doEvent(TEventUI& e) override;
  void paintStatusImage(HDC dc) override;
  void paintText(HDC dc) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 protected:
  // The text colour for the state: pushed, hot or focused colour when that state holds and
  // its colour is set, else the plain (or disabled) colour.
  UIColor stateTextColor() const;
  void setState(UINT state);

 private:
  UINT state_ = 0;
  ImageRef normalImage_;
  ImageRef hotImage_;
  ImageRef pushedImage_;
  ImageRef focusedImage_;
  UIColor hotTextColor_ = 0;
  UIColor pushedTextColor_ = 0;
  UIColor focusedTextColor_ = 0;
  UIColor hotBkColor_ = 0;
};

}  // namespace windowkit
