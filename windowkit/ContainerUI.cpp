/*
 * Keeps a list of owned child controls and lays them out, paints them and hit-tests them. Children
 * enter through insertChild, which takes ownership at once and attaches them to this container's
 * window. They leave through releaseChild, which hands them to the window for later deletion. Each
 * layout class overrides setPos to place the children: CContainerUI stretches each one over the
 * inner rectangle, the line layouts share layoutInLine, and CTabLayoutUI places only its selected
 * child. showsChild limits painting, hit-testing and shown searches to the children a container
 * currently shows. Every change to the children or the spacing asks the window for a new layout
 * through needUpdate.
 */
#include "windowkit/ContainerUI.h"

#include <algorithm>

#include "windowkit/PaintManagerUI.h"
#include "windowkit/portable/AttributeValues.h"
#include "windowkit/portable/LayoutMath.h"

namespace windowkit {

const wchar_t* CContainerUI::getClass() const { return L"Container"; }

void* CContainerUI::getInterface(const std::wstring& name) {
  if (name == L"IContainer") return static_cast<IContainerUI*>(this);
  if (name == L"Container") return this;
  return CControlUI::getInterface(name);
}

CControlUI* CContainerUI::getItemAt(int index) const {
  if (index < 0 || index >= itemCount()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

int CContainerUI::getItemIndex(CControlUI* control) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == control) return static_cast<int>(i);
  return -1;
}

bool CContainerUI::setItemIndex(CControlUI* control, int index) {
  int from = getItemIndex(control);
  // The index is a position in the final order, and the count does not change. Moving A to 2 in
  // [A,B,C]: the erase leaves [B,C], and the insert gives [B,C,A].
  if (from < 0 || index < 0 || index >= itemCount()) return false;
  std::unique_ptr<CControlUI> moved = std::move(items_[static_cast<size_t>(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + index, std::move(moved));
  needUpdate();
  return true;
}

int CContainerUI::getCount() const { return itemCount(); }

bool CContainerUI::add(CControlUI* control) { return addAt(control, itemCount()); }

bool CContainerUI::addAt(CControlUI* control, int index) {
  if (!insertChild(control, index)) return false;
  needUpdate();
  return true;
}

bool CContainerUI::insertChild(CControlUI* control, int index) {
  // Ownership is taken before the checks, so a refused control is deleted when owned goes out of
  // scope.
  std::unique_ptr<CControlUI> owned(control);
  // index may equal the count, which appends; add depends on this.
  if (!owned || index < 0 || index > itemCount()) return false;
  // The child runs its init only when this container already has a window.
  owned->setManager(manager_, this, manager_ != nullptr);
  items_.insert(items_.begin() + index, std::move(owned));
  return true;
}

bool CContainerUI::remove(CControlUI* control) {
  int index = getItemIndex(control);
  return index >= 0 && removeAt(index);
}

bool CContainerUI::removeAt(int index) {
  if (index < 0 || index >= itemCount()) return false;
  std::unique_ptr<CControlUI> child = std::move(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
  releaseChild(std::move(child));
  needUpdate();
  return true;
}

void CContainerUI::removeAll() {
  std::vector<std::unique_ptr<CControlUI>> children;
  // items_ is already empty while the children are released.
  children.swap(items_);
  for (auto& child : children) releaseChild(std::move(child));
  needUpdate();
}

void CContainerUI::releaseChild(std::unique_ptr<CControlUI> child) {
  // Without a window, child is deleted when this function returns.
  if (!manager_) return;  // not in a window: deleted here
  manager_->releaseControl(child.get());
  // Detaching the parent first means the child no longer reaches this container while it waits for
  // deletion.
  child->setManager(manager_, nullptr, false);
  manager_->deleteLater(std::move(child));
}

void CContainerUI::setInset(const RECT& inset) {
  inset_ = inset;
  needUpdate();
}

void CContainerUI::setChildPadding(int padding) {
  childPadding_ = padding;
  needUpdate();
}

void CContainerUI::setManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CControlUI::setManager(manager, parent, init);
  for (auto& child : items_) child->setManager(manager, this, init);
}

CControlUI* CContainerUI::findControlAt(POINT pt) {
  if (!isVisible() || !PtInRect(&rect_, pt)) return nullptr;
  // With mouse children disabled, a hit inside the container always lands on the container itself.
  if (mouseChildEnabled_) {
    // Later children are painted over earlier ones: they are hit first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      CControlUI* child = it->get();
      if (!child->isVisible() || !showsChild(child)) continue;
      if (CControlUI* hit = child->findControlAt(pt)) return hit;
    }
  }
  // When no child takes the point, the container takes it only if it is mouse-enabled; otherwise
  // the hit passes by.
  return isMouseEnabled() ? this : nullptr;
}

CControlUI* CContainerUI::findFirst(const std::function<bool(CControlUI*)>& match, bool shownOnly) {
  if (shownOnly && !isVisible()) return nullptr;
  // Pre-order: the container is tested before its children, and the first child in list order
  // wins.
  if (match(this)) return this;
  for (auto& child : items_) {
    if (shownOnly && !showsChild(child.get())) continue;
    if (CControlUI* found = child->findFirst(match, shownOnly)) return found;
  }
  return nullptr;
}

RECT CContainerUI::innerRect() const {
  return RECT{rect_.left + inset_.left, rect_.top + inset_.top, rect_.right - inset_.right,
              rect_.bottom - inset_.bottom};
}

void CContainerUI::placeFloating(CControlUI* child) {
  const RECT& relative = child->getFloatPos();
  // The size comes from the child's own estimate; for plain controls that is the fixed size, which
  // setFloatPos sets.
  SIZE size = child->estimateSize(SIZE{getWidth(), getHeight()});
  // The offset is measured from the outer rectangle, so the inset does not move floating children.
  // With rect_.left 100 and float left 10, the child starts at 110.
  LONG left = rect_.left + relative.left;
  LONG top = rect_.top + relative.top;
  child->setPos(RECT{left, top, left + size.cx, top + size.cy});
}

void CContainerUI::setPos(const RECT& rect) {
  CControlUI::setPos(rect);
  RECT inner = innerRect();
  for (auto& child : items_) {
    if (!child->isVisible()) continue;
    if (child->isFloat()) {
      placeFloating(child.get());
      continue;
    }
    const RECT& pad = child->getPadding();
    child->setPos(RECT{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right,
                       inner.bottom - pad.bottom});
  }
}

void CContainerUI::layoutInLine(bool vertical) {
  RECT inner = innerRect();
  int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
  int across = vertical ? inner.right - inner.left : inner.bottom - inner.top;
  std::vector<CControlUI*> flow;
  std::vector<LayoutItem> items;
  std::vector<int> acrossSizes;
  for (auto& child : items_) {
    if (!child->isVisible()) continue;
    if (child->isFloat()) {
      placeFloating(child.get());
      continue;
    }
    // Each child is measured against the whole inner size; float children were placed above and
    // take no room in the line.
    SIZE size = child->estimateSize(SIZE{inner.right - inner.left, inner.bottom - inner.top});
    const RECT& pad = child->getPadding();
    flow.push_back(child.get());
    if (vertical) {
      items.push_back({size.cy, child->getMinHeight(), child->getMaxHeight()});
      acrossSizes.push_back(size.cx);
      // Padding along the line is taken from the shared length before it is split, so the children
      // themselves get only what remains.
      length -= pad.top + pad.bottom;
    } else {
      items.push_back({size.cx, child->getMinWidth(), child->getMaxWidth()});
      acrossSizes.push_back(size.cy);
      length -= pad.left + pad.right;
    }
  }
  // The empty check also keeps flow.size() - 1 below from wrapping around.
  if (flow.empty()) return;
  // The gaps go between children only: three children with a padding of 5 take 10.
  length -= childPadding_ * static_cast<int>(flow.size() - 1);
  // One length comes back for each flowing child, in order, bounded by its min and max along the
  // line.
  std::vector<int> lengths = distributeLength(length, items);
  LONG along = vertical ? inner.top : inner.left;
  for (size_t i = 0; i < flow.size(); ++i) {
    CControlUI* child = flow[i];
    const RECT& pad = child->getPadding();
    int room = across - (vertical ? pad.left + pad.right : pad.top + pad.bottom);
    LayoutItem bounds = vertical ? LayoutItem{acrossSizes[i], child->getMinWidth(), child->getMaxWidth()}
                                 : LayoutItem{acrossSizes[i], child->getMinHeight(), child->getMaxHeight()};
    // The cross size uses the same routine with a single item over the room left after that
    // child's cross padding.
    int size = distributeLength(room, {bounds})[0];
    if (vertical) {
      along += pad.top;
      LONG left = inner.left + pad.left;
      child->setPos(RECT{left, along, left + size, along + lengths[i]});
      // The cursor moves past the child, its trailing padding and the gap, so the next child
      // starts after all three.
      along += lengths[i] + pad.bottom + childPadding_;
    } else {
      along += pad.left;
      LONG top = inner.top + pad.top;
      child->setPos(RECT{along, top, along + lengths[i], top + size});
      along += lengths[i] + pad.right + childPadding_;
    }
  }
}

void CContainerUI::doPaint(HDC dc, const RECT& paintArea) {
  RECT area = {};
  // Only the part of the request that meets this container is passed to the children.
  if (!IntersectRect(&area, &paintArea, &rect_)) return;
  CControlUI::doPaint(dc, paintArea);
  paintChildren(dc, area);
}

void CContainerUI::paintChildren(HDC dc, const RECT& area) {
  for (auto& item : items_) {
    CControlUI* child = item.get();
    if (!child->isVisible() || !showsChild(child)) continue;
    const RECT& pos = child->getPos();
    RECT meet = {};
    if (!IntersectRect(&meet, &area, &pos)) continue;
    bool inside = pos.left >= area.left && pos.top >= area.top && pos.right <= area.right &&
                  pos.bottom <= area.bottom;
    // A child wholly inside the area needs no clip, which avoids the SaveDC and RestoreDC pair.
    if (inside) {
      child->doPaint(dc, area);
      continue;
    }
    int saved = SaveDC(dc);
    // A child that reaches outside is clipped to the area, and the earlier clip comes back
    // afterwards.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    child->doPaint(dc, area);
    RestoreDC(dc, saved);
  }
}

bool CContainerUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"inset") {
    // A value that fails to parse answers false and keeps the old setting.
    std::optional<Box> box = parseBox(value);
    if (!box) return false;
    setInset(RECT{box->left, box->top, box->right, box->bottom});
    return true;
  }
  if (name == L"childpadding") {
    std::optional<int> padding = parseInteger(value);
    if (!padding) return false;
    setChildPadding(*padding);
    return true;
  }
  if (name == L"mousechild") {
    std::optional<bool> enabled = parseBoolean(value);
    if (!enabled) return false;
    setMouseChildEnabled(*enabled);
    return true;
  }
  return CControlUI::setAttribute(name, value);
}

const wchar_t* CVerticalLayoutUI::getClass() const { return L"VerticalLayout"; }

void* CVerticalLayoutUI::getInterface(const std::wstring& name) {
  return name == L"VerticalLayout" ? this : CContainerUI::getInterface(name);
}

void CVerticalLayoutUI::setPos(const RECT& rect) {
  // The base control setPos is called rather than CContainerUI::setPos, so children are not
  // stretched over the inner rectangle before layoutInLine places them.
  CControlUI::setPos(rect);
  layoutInLine(true);
}

const wchar_t* CHorizontalLayoutUI::getClass() const { return L"HorizontalLayout"; }

void* CHorizontalLayoutUI::getInterface(const std::wstring& name) {
  return name == L"HorizontalLayout" ? this : CContainerUI::getInterface(name);
}

void CHorizontalLayoutUI::setPos(const RECT& rect) {
  CControlUI::setPos(rect);
  layoutInLine(false);
}

const wchar_t* CTabLayoutUI::getClass() const { return L"TabLayout"; }

void* CTabLayoutUI::getInterface(const std::wstring& name) {
  return name == L"TabLayout" ? this : CContainerUI::getInterface(name);
}

bool CTabLayoutUI::selectItem(int index, bool notify) {
  if (index < 0 || index >= getCount()) return false;
  // Reselecting the current child returns true without any update or notification.
  if (index == selected_) return true;
  int old = selected_;
  selected_ = index;
  needUpdate();
  // Without a window the index changes quietly, with no state change and no notification.
  if (!manager_) return true;
  manager_->controlStateChanged(this);
  // lParam is the old index, which is -1 when nothing was selected before.
  if (notify) sendNotify(NOTIFY_TABSELECT, static_cast<WPARAM>(index), old);
  return true;
}

bool CTabLayoutUI::add(CControlUI* control) { return addAt(control, getCount()); }

bool CTabLayoutUI::addAt(CControlUI* control, int index) {
  int before = getCount();
  if (!CContainerUI::addAt(control, index)) return false;
  // The first child added becomes the shown one.
  if (selected_ < 0) {
    selected_ = 0;
  } else if (selected_ < before && index <= selected_) {
    ++selected_;  // the shown child stays shown (a selection still waiting for its child stays)
  }
  return true;
}

bool CTabLayoutUI::removeAt(int index) {
  if (!CContainerUI::removeAt(index)) return false;
  // Removing a child before the selection, or the last child while it is selected, steps back one:
  // in [A,B,C] with C selected, removing C selects B. Removing a selected child that is not last
  // leaves the index on the next child.
  if (index < selected_ || selected_ >= getCount()) --selected_;
  // When children remain but the selection fell below 0, the first child is shown; an emptied tab
  // keeps -1.
  if (selected_ < 0 && getCount() > 0) selected_ = 0;
  if (manager_) manager_->controlStateChanged(this);
  return true;
}

void CTabLayoutUI::removeAll() {
  CContainerUI::removeAll();
  selected_ = -1;
}

bool CTabLayoutUI::showsChild(const CControlUI* child) const {
  // The count check is needed because selected_ may hold a pending index with no child yet.
  return selected_ >= 0 && selected_ < getCount() && items_[static_cast<size_t>(selected_)].get() == child;
}

void CTabLayoutUI::setPos(const RECT& rect) {
  CControlUI::setPos(rect);
  CControlUI* shown = getItemAt(selected_);
  // Unselected children keep their old rectangles; showsChild keeps them from painting and
  // hit-testing.
  if (!shown || !shown->isVisible()) return;
  if (shown->isFloat()) {
    placeFloating(shown);
    return;
  }
  RECT inner = innerRect();
  const RECT& pad = shown->getPadding();
  shown->setPos(RECT{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right,
                     inner.bottom - pad.bottom});
}

bool CTabLayoutUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"selectedid") {
    std::optional<int> index = parseInteger(value);
    if (!index) return false;
    // Children may come after the attribute: remember the index until they do.
    if (!selectItem(*index, false)) selected_ = *index;
    return true;
  }
  return CContainerUI::setAttribute(name, value);
}

}  // namespace windowkit
