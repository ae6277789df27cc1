#pragma once
// Lists: a header of column items over a body of rows. Rows are real row containers
// (CListContainerElementUI) of any content, but the body is virtual like the native list
// view's owner-data mode: it keeps the rows' tops and lays out and paints only the rows
// in view, so scrolling ten thousand rows costs what scrolling ten does. A row added lays
// out the body alone (its size comes from its place in the page, not from its rows) and
// repaints what changed: a row added below the view, only the scroll bar.
//
// The list's container operations (getCount, getItemAt, add, removeAll...) work on its
// rows; a header added to it replaces its header. Selection: a press on a row sends
// "itemclick" (sender the row) and selects it ("itemselect" from the list, wParam the new
// index, lParam the old); a double click sends "itemactivate" (sender the row). Removing
// all rows leaves no selection (-1) and sends nothing.
#include <memory>
#include <vector>

#include "windowkit/ContainerUI.h"
#include "windowkit/LabelUI.h"
#include "windowkit/ScrollBarUI.h"

namespace windowkit {

class CListUI;

// A column of the header: its width is the column's, its visibility the column's.
class CListHeaderItemUI : public CLabelUI {
 public:
  CListHeaderItemUI();
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;
};

class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  // The height of a header whose skin gives none.
  static constexpr int HEIGHT_DEFAULT_PIXELS = 24;

  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;
  // Its own height, the default one, or 0 when it is hidden or has no items.
  int headerHeight() const;
};

// A row of a list: a horizontal layout whose children, when the list has a header, take
// the columns in order (a hidden column hides its child); floating children keep their
// positions. Its background follows the list's item colours and images by state.
class CListContainerElementUI : public CHorizontalLayoutUI {
 public:
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  CListUI* getOwner() const { return owner_; }
  void setOwner(CListUI* owner) { owner_ = owner; }
  int getIndex() const { return index_; }
  void setIndex(int index) { index_ = index; }
  bool isSelected() const { return selected_; }
  // The row's look only; the list's selection changes through CListUI::selectItem.
  void setSelectedState(bool selected);

  SIZE estimateSize(SIZE available) override;
  void setPos(const RECT& rect) override;
  void doEvent(TEventUI& e) override;
  void paintBkColor(HDC dc) override;
  void paintStatusImage(HDC dc) override;

 private:
  CListUI* owner_ = nullptr;
  int index_ = -1;
  bool selected_ = false;
  bool hot_ = false;
};

// The rows of a list, virtual: see the top of this file.
class CListBodyUI : public CVerticalLayoutUI {
 public:
  explicit CListBodyUI(CListUI& owner);
  const wchar_t* getClass() const override;

  int getScrollPos() const { return scrollPos_; }
  int getScrollRange() const;
  void setScrollPos(int pos);
  // Scrolls the least that shows the whole row.
  void ensureVisible(int index);
  void showScrollBar(bool show);
  // The rows laid out at the last layout: [first, last).
  int firstRowInView() const { return first_; }
  int lastRowInView() const { return last_; }

  bool addAt(CControlUI* control, int index) override;
  bool removeAt(int index) override;
  void removeAll() override;
  void needUpdate() override;
  void setManager(CPaintManagerUI* manager, CControlUI* parent, bool init) override;
  CControlUI* findControlAt(POINT pt) override;
  CControlUI* findFirst(const std::function<bool(CControlUI*)>& match, bool shownOnly) override;
  void setPos(const RECT& rect) override;
  void doPaint(HDC dc, const RECT& paintArea) override;
  void doEvent(TEventUI& e) override;

 private:
  // Measures the rows whose tops are not known at the row width (all of them after a
  // change of the width or of a row's size).
  void measureTops();
  bool topsCurrent() const;
  // A row was added at index: lays out the body and repaints what changed.
  void rowAdded(int index);
  // With the bar shown: true, and only the bar updated, when the row at index lies below
  // the view, so that a long list grows without laying out its shown rows again.
  bool appendedBelowView(int index);
  int rowHeight(CControlUI* row);
  // The row whose band holds content offset y, or -1.
  int rowAtOffset(int y) const;
  void layoutRows();
  void renumberFrom(int index);
  int viewHeight() const { return getHeight(); }

  CListUI& owner_;
  std::vector<int> tops_;  // tops_[i]: row i's offset in the content; back(): the content height
  // Rows [0, topsKnown_) have their tops in tops_, measured at topsWidth_; a row added
  // keeps the tops of the rows before it.
  size_t topsKnown_ = 0;
  int topsWidth_ = -1;
  int scrollPos_ = 0;
  int first_ = 0;
  int last_ = 0;
  int rowWidth_ = 0;
  bool scrollBarWanted_ = true;
  bool scrollBarShown_ = false;
  std::unique_ptr<CScrollBarUI> scrollBar_;
};

class CListUI : public CVerticalLayoutUI {
 public:
  // The height of a row whose skin gives none.
  static constexpr int ROW_HEIGHT_DEFAULT_PIXELS = 24;

  CListUI();
  const wchar_t* getClass() const override;
  void* getInterface(const std::wstring& name) override;

  CListHeaderUI* getHeader() const { return header_; }
  CListBodyUI* getBody() const { return body_; }

  // The rows.
  CControlUI* getItemAt(int index) const override;
  int getItemIndex(CControlUI* control) const override;
  bool setItemIndex(CControlUI* control, int index) override;
  int getCount() const override;
  bool add(CControlUI* control) override;
  bool addAt(CControlUI* control, int index) override;
  bool remove(CControlUI* control) override;
  bool removeAt(int index) override;
  void removeAll() override;

  int getCurSel() const { return curSel_; }
  // Selects row index (-1: none), scrolling it into view; takeFocus gives the list the
  // focus; notify sends "itemselect". Selecting the selected row changes nothing. False
  // for an index out of range.
  bool selectItem(int index, bool takeFocus = false, bool notify = true);

  // The columns: the header's items; a hidden item's column is empty.
  int getColumnCount() const;
  RECT getColumnRect(int column) const;

  // Row looks.
  int getItemFont() const { return itemFont_; }
  UIColor getItemTextColor() const { return itemTextColor_; }
  UIColor getItemBkColor() const { return itemBkColor_; }
  UIColor getItemSelectedBkColor() const { return itemSelectedBkColor_; }
  UIColor getItemHotBkColor() const { return itemHotBkColor_; }
  const ImageRef& getItemSelectedImage() const { return itemSelectedImage_; }
  const ImageRef& getItemHotImage() const { return itemHotImage_; }
  int getItemHeight() const { return itemHeight_; }

  bool wantsTabStop() const override { return true; }
  void setPos(const RECT& rect) override;
  void doEvent(TEventUI& e) override;
  bool setAttribute(const std::wstring& name, const std::wstring& value) override;

 private:
  void adoptRow(CControlUI* row);
  CListContainerElementUI* rowAt(int index) const;

  CListHeaderUI* header_ = nullptr;
  CListBodyUI* body_ = nullptr;
  int curSel_ = -1;
  int itemFont_ = -1;
  UIColor itemTextColor_ = 0;
  UIColor itemBkColor_ = 0;
  UIColor itemSelectedBkColor_ = 0xFFCCE8FF;
  UIColor itemHotBkColor_ = 0xFFE5F3FF;
  ImageRef itemSelectedImage_;
  ImageRef itemHotImage_;
  int itemHeight_ = ROW_HEIGHT_DEFAULT_PIXELS;
};

}  // namespace windowkit
