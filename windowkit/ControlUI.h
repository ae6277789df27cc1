#pragma once
// The base of every control: a light object inside one window that the kit lays out,
// paints and hit-tests itself. A control belongs to the window's paint manager once it
// is in the window's tree; changing a property invalidates it or asks for a new layout,
// it never repaints at once.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "windowkit/UIEvents.h"
#include "windowkit/portable/ImageDescription.h"

namespace windowkit {

class CPaintManagerUI;

// State bits of controls that show states (buttons, options, rows, edits).
constexpr UINT UISTATE_FOCUSED = 0x01;
constexpr UINT UISTATE_SELECTED = 0x02;
constexpr UINT UISTATE_DISABLED = 0x04;
constexpr UINT UISTATE_HOT = 0x08;
constexpr UINT UISTATE_PUSHED = 0x10;
constexpr UINT UISTATE_CAPTURED = 0x40;

// An image attribute as written and as read.
struct ImageRef {
  std::wstring text;
  ImageDescription description;
  bool empty() const { return text.empty(); }
};

// A colour of the skin, 0xAARRGGBB; 0 means none (nothing is drawn).
using UIColor = uint32_t;

class CControlUI {
 public:
  CControlUI() = default;
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // The skin class name ("Control"), and the control as the named kind when it is one
  // ("Control", "Label", "Button", "IContainer"...), else nullptr. Subclasses answer their
  // own names and pass the rest to their base.
  virtual const wchar_t* getClass() const;
  virtual void* getInterface(const std::wstring& name);

  const std::wstring& getName() const { return name_; }
  void setName(const std::wstring& name) { name_ = name; }
  const std::wstring& getText() const { return text_; }
  virtual void setText(const std::wstring& text);
  const std::wstring& getToolTip() const { return toolTip_; }
  void setToolTip(const std::wstring& text) { toolTip_ = text; }
  const std::wstring& getUserData() const { return userData_; }
  void setUserData(const std::wstring& text) { userData_ = text; }
  INT_PTR getTag() const { return tag_; }
  void setTag(INT_PTR tag) { tag_ = tag; }

  // The tree. A container hands its manager to the controls added to it; `init` runs
  // doInit once, when the control joins a window.
  CPaintManagerUI* getManager() const { return manager_; }
  CControlUI* getParent() const { return parent_; }
  virtual void setManager(CPaintManagerUI* manager, CControlUI* parent, bool init);
  // The control under pt (client co-ordinates) that takes the mouse: this, a descendant,
  // or nullptr.
  virtual CControlUI* findControlAt(POINT pt);
  // The first control in tree order (this first, then its descendants) that match
  // accepts; shownOnly passes over hidden branches and tabs that are not selected.
  virtual CControlUI* findFirst(const std::function<bool(CControlUI*)>& match, bool shownOnly);
  // The first control under this one (this included) with the name; nullptr when none.
  CControlUI* findSubControl(const std::wstring& name);
  // Whether this container shows the child (a tab layout shows only its selected child).
  virtual bool showsChild(const CControlUI*) const { return true; }
  // Visible itself, and every container above it shows it.
  bool isShown() const;

  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible);
  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isMouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
  bool isKeyboardEnabled() const { return keyboardEnabled_; }
  void setKeyboardEnabled(bool enabled) { keyboardEnabled_ = enabled; }
  bool isFocused() const;
  void setFocus();
  // Controls that Tab stops at and that a click focuses (buttons, options, edits, lists).
  virtual bool wantsTabStop() const { return false; }
  // The cursor over the control.
  virtual HCURSOR getCursor() const;

  // Geometry. The position is the laid-out rectangle in client co-ordinates.
  const RECT& getPos() const { return rect_; }
  virtual void setPos(const RECT& rect);
  int getWidth() const { return rect_.right - rect_.left; }
  int getHeight() const { return rect_.bottom - rect_.top; }
  bool isFloat() const { return float_; }
  void setFloat(bool isFloat);
  // The float position, relative to the parent's top-left corner; a right or bottom
  // larger than left or top also fixes the width or height.
  const RECT& getFloatPos() const { return floatPos_; }
  void setFloatPos(const RECT& relative);
  // Moves a floating control, keeping its size.
  void setFloatOrigin(int x, int y);
  int getFixedWidth() const { return fixedWidth_; }
  void setFixedWidth(int width);
  int getFixedHeight() const { return fixedHeight_; }
  void setFixedHeight(int height);
  int getMinWidth() const { return minWidth_; }
  void setMinWidth(int width);
  int getMaxWidth() const { return maxWidth_; }
  void setMaxWidth(int width);
  int getMinHeight() const { return minHeight_; }
  void setMinHeight(int height);
  int getMaxHeight() const { return maxHeight_; }
  void setMaxHeight(int height);
  // The room a layout leaves around the control.
  const RECT& getPadding() const { return padding_; }
  void setPadding(const RECT& padding);
  // The size the control asks of its layout; 0 in a dimension stretches.
  virtual SIZE estimateSize(SIZE available);

  UIColor getBkColor() const { return bkColor_; }
  void setBkColor(UIColor color);
  UIColor getBorderColor() const { return borderColor_; }
  void setBorderColor(UIColor color);
  UIColor getFocusBorderColor() const { return focusBorderColor_; }
  void setFocusBorderColor(UIColor color);
  int getBorderSize() const { return borderSize_; }
  void setBorderSize(int size);
  const std::wstring& getBkImage() const { return bkImage_.text; }
  bool setBkImage(const std::wstring& image);
  // Drawn in place of the background image while the control is disabled.
  const std::wstring& getDisabledImage() const { return disabledImage_.text; }
  bool setDisabledImage(const std::wstring& image);

  // Painting: the steps run in this order, each overridable.
  virtual void doPaint(HDC dc, const RECT& paintArea);
  virtual void paintBkColor(HDC dc);
  virtual void paintBkImage(HDC dc);
  virtual void paintStatusImage(HDC dc);
  virtual void paintText(HDC dc);
  virtual void paintBorder(HDC dc);
  // Draws an image attribute into the control's rectangle (or target); false when it
  // cannot (no image, or a file the skin lacks).
  bool drawImage(HDC dc, const ImageRef& image);
  bool drawImage(HDC dc, const ImageRef& image, const RECT& target);
  void invalidate();
  // Asks for a new layout of the window.
  virtual void needUpdate();
  void needParentUpdate();

  // Input from the window. Events a control does not take go on to its parent.
  void event(TEventUI& e) { doEvent(e); }
  virtual void doEvent(TEventUI& e);
  // What a click does; false when the control cannot act now.
  virtual bool activate();
  // Once, when the control joins a window.
  virtual void doInit() {}

  // A skin attribute; false when its value is malformed (unknown names are passed over).
  virtual bool setAttribute(const std::wstring& name, const std::wstring& value);

 protected:
  // Sends a notification from this control through its window (nothing outside one).
  void sendNotify(const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0);
  // Sets an image attribute; false (unchanged) when malformed. Empty clears it.
  bool setImage(ImageRef& image, const std::wstring& text);

  CPaintManagerUI* manager_ = nullptr;
  CControlUI* parent_ = nullptr;
  RECT rect_ = {};

 private:
  std::wstring name_;
  std::wstring text_;
  std::wstring toolTip_;
  std::wstring userData_;
  INT_PTR tag_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool mouseEnabled_ = true;
  bool keyboardEnabled_ = true;
  bool float_ = false;
  bool initDone_ = false;
  RECT floatPos_ = {};
  int fixedWidth_ = 0;
  int fixedHeight_ = 0;
  int minWidth_ = 0;
  int maxWidth_ = 0;
  int minHeight_ = 0;
  int maxHeight_ = 0;
  RECT padding_ = {};
  UIColor bkColor_ = 0;
  UIColor borderColor_ = 0;
  UIColor focusBorderColor_ = 0;
  int borderSize_ = 0;
  ImageRef bkImage_;
  ImageRef disabledImage_;
};

}  // namespace windowkit
