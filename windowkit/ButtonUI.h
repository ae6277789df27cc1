#pragma once
// Buttons: a label that shows its state (hot under the mouse, pushed while pressed,
// focused, disabled) with state images, colours and text colours, and sends "click"
// when the mouse is released over it after a press, or on Space or Enter while focused.
// Besides its plain text a button keeps a text per state (normal, hot, pushed, focused,
// disabled); a state's text shows while that state holds and, for hot, pushed and focused,
// that state's text colour is set. The setters only store: the text shows at the next paint.
#include <optional>
#include <string>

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

  // Per-state texts (may hold language tokens). setNormalText sets the plain text too.
  const std::wstring& getNormalText() const { return normalText_; }
  void setNormalText(const std::wstring& text);
  const std::wstring& getHotText() const { return hotText_; }
  void setHotText(const std::wstring& text) { hotText_ = text; }
  const std::wstring& getPushedText() const { return pushedText_; }
  void setPushedText(const std::wstring& text) { pushedText_ = text; }
  const std::wstring& getFocusedText() const { return focusedText_; }
  void setFocusedText(const std::wstring& text) { focusedText_ = text; }
  const std::wstring& getDisabledText() const { return disabledText_; }
  void setDisabledText(const std::wstring& text) { disabledText_ = text; }
  // Stored by buttons too (options draw it), so a program sets it on either alike.
  const std::wstring& getSelectedText() const { return selectedText_; }
  void setSelectedText(const std::wstring& text) { selectedText_ = text; }

  bool wantsTabStop() const override { return true; }
  bool activate() override;
  void doEvent(TEventUI& e) override;
  void paintStatusImage(HDC dc) override;
  void paintText(HDC dc) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 protected:
  // What one paint shows: the text and its colour.
  struct ShownText {
    std::wstring text;
    UIColor color;
  };
  // The plain text (the disabled text while disabled, when it has one) in the plain or
  // disabled colour; then the first of pushed, hot and focused in state whose text colour
  // is set gives that colour, and its text when that is not empty.
  ShownText shownText(UINT state) const;
  // A state's text colour and text.
  struct StateStyle {
    UIColor color;
    const std::wstring* text;
  };
  // The first of pushed, hot and focused in state whose text colour is set (and, with
  // withText, whose text is not empty).
  std::optional<StateStyle> firstStateStyle(UINT state, bool withText) const;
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
  std::wstring normalText_;
  std::wstring hotText_;
  std::wstring pushedText_;
  std::wstring focusedText_;
  std::wstring disabledText_;
  std::wstring selectedText_;
};

}  // namespace windowkit
