#pragma once
// Text controls. A label draws its text in one rectangle with the skin's font, colour,
// DrawText style bits and padding; language tokens ("%{n}") are replaced when it draws,
// and with show-html on the text is the kit's markup. Text is the multi-line kind.
#include <string>
#include <vector>

#include "windowkit/ControlUI.h"
#include "windowkit/portable/Markup.h"

namespace windowkit {

class CLabelUI : public CControlUI {
 public:
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  // 0 stands for the window's default colour.
  UIColor getTextColor() const { return textColor_; }
  void setTextColor(UIColor color);
  UIColor getDisabledTextColor() const { return disabledTextColor_; }
  void setDisabledTextColor(UIColor color);
  // A skin font id; -1 the skin's default font.
  int getFont() const { return font_; }
  void setFont(int font);
  // DrawText's DT_ bits (alignment, DT_SINGLELINE, DT_WORDBREAK, DT_END_ELLIPSIS).
  UINT getTextStyle() const { return textStyle_; }
  void setTextStyle(UINT style);
  const RECT& getTextPadding() const { return textPadding_; }
  void setTextPadding(const RECT& padding);
  bool isShowHtml() const { return showHtml_; }
  void setShowHtml(bool showHtml);

  void paintText(HDC dc) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 protected:
  // The control's rectangle less the text padding.
  RECT textRect() const;
  // The text colour, or the disabled one, with 0 taken as the window's default.
  UIColor effectiveTextColor(bool enabled) const;
  // Draws text as the label draws its own.
  void drawText(HDC dc, const RECT& rect, const std::wstring& text, UIColor color);

 private:
  UIColor textColor_ = 0;
  UIColor disabledTextColor_ = 0;
  int font_ = -1;
  UINT textStyle_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  RECT textPadding_ = {};
  bool showHtml_ = false;
  // The last marked-up text drawn and its runs: parsed again only when the text changes.
  std::wstring markupSource_;
  std::vector<MarkupRun> markupRuns_;
};

class CTextUI : public CLabelUI {
 public:
  CTextUI();
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;
};

}  // namespace windowkit
