#pragma once
// Controls that hold controls. A container owns its children: a child removed from a
// window is deleted once the message being handled is done, so a handler may remove the
// control whose notification it is handling.
#include <memory>
#include <vector>

#include "windowkit/ControlUI.h"

namespace windowkit {

// The container part of a control, as getInterface(L"IContainer") hands it out.
class IContainerUI {
 public:
  virtual CControlUI* getItemAt(int index) const = 0;
  virtual int getItemIndex(CControlUI* control) const = 0;
  virtual bool setItemIndex(CControlUI* control, int index) = 0;
  virtual int getCount() const = 0;
  // Takes ownership of control (also when it answers false: the control is deleted).
  virtual bool add(CControlUI* control) = 0;
  // index may be the count (the end); beyond it the control is refused and deleted.
  virtual bool addAt(CControlUI* control, int index) = 0;
  virtual bool remove(CControlUI* control) = 0;
  virtual bool removeAt(int index) = 0;
  virtual void removeAll() = 0;

 protected:
  ~IContainerUI() = default;
};

// Places every child over its whole inner rectangle (less the inset), floating children
// at their float position.
class CContainerUI : public CControlUI, public IContainerUI {
 public:
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  CControlUI* getItemAt(int index) const override;
  int getItemIndex(CControlUI* control) const override;
  bool setItemIndex(CControlUI* control, int index) override;
  int getCount() const override;
  bool add(CControlUI* control) override;
  bool addAt(CControlUI* control, int index) override;
  bool remove(CControlUI* control) override;
  bool removeAt(int index) override;
  void removeAll() override;

  const RECT& getInset() const { return inset_; }
  void setInset(const RECT& inset);
  int getChildPadding() const { return childPadding_; }
  void setChildPadding(int padding);
  bool isMouseChildEnabled() const { return mouseChildEnabled_; }
  void setMouseChildEnabled(bool enabled) { mouseChildEnabled_ = enabled; }

  void setManager(CPaintManagerUI* manager, CControlUI* parent, bool init) override;
  CControlUI* findControlAt(POINT pt) override;
  CControlUI* findFirst(const std::function<bool(CControlUI*)>& match, bool shownOnly) override;
  void setPos(const RECT& rect) override;
  void doPaint(HDC dc, const RECT& paintArea) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 protected:
  // The rectangle less the inset.
  RECT innerRect() const;
  // Places a floating child at its float position, relative to this control.
  void placeFloating(CControlUI* child);
  // The number of this container's own children (subclasses may count something else,
  // a list its rows).
  int itemCount() const { return static_cast<int>(items_.size()); }
  // Lays the children out one after another, top to bottom or left to right.
  void layoutInLine(bool vertical);
  // Paints the shown children that meet area, clipped to it when they reach outside.
  void paintChildren(HDC dc, const RECT& area);
  // Takes the child in at index (deleting it when the index is wrong), without asking for
  // a layout.
  bool insertChild(CControlUI* control, int index);
  // Hands a child that left the container to the window to delete (or deletes it now).
  void releaseChild(std::unique_ptr<CControlUI> child);

  std::vector<std::unique_ptr<CControlUI>> items_;

 private:
  RECT inset_ = {};
  int childPadding_ = 0;
  bool mouseChildEnabled_ = true;
};

class CVerticalLayoutUI : public CContainerUI {
 public:
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;
  void setPos(const RECT& rect) override;
};

class CHorizontalLayoutUI : public CContainerUI {
 public:
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;
  void setPos(const RECT& rect) override;
};

// Shows one child at a time, over the whole inner rectangle.
class CTabLayoutUI : public CContainerUI {
 public:
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  int getCurSel() const { return selected_; }
  // Shows child index; with notify, sends "tabselect" (wParam the new index, lParam the
  // old). Selecting the shown child changes and sends nothing. False for a bad index.
  bool selectItem(int index, bool notify = true);

  bool add(CControlUI* control) override;
  bool addAt(CControlUI* control, int index) override;
  bool removeAt(int index) override;
  void removeAll() override;
  bool showsChild(const CControlUI* child) const override;
  void setPos(const RECT& rect) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 private:
  int selected_ = -1;
};

}  // namespace windowkit
