/*
 * Hosts a COM control made from a class id inside a plain child window of the paint window. doInit
 * registers the control as a native-window host and, unless creation is delayed, makes it at once;
 * with delay, the first setPos with a non-empty rectangle makes it. createControl makes the host
 * window, creates the object, gives it an OleSite and activates it in place. syncNativeWindow
 * keeps the host window's place and visibility in step with the control's rectangle.
 */
#include "windowkit/ActiveXUI.h"

#include <exdisp.h>

#include "windowkit/portable/AttributeValues.h"
#include "windowkit/OleSite.h"

namespace windowkit {

namespace {

using UniqueBstr = base::ScopedHandle<base::NullIsNoneTraits<BSTR, &SysFreeString>>;

// The class uses DefWindowProcW, so the window only holds the control; a class already registered
// counts as success.
bool registerHostClass() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = CActiveXUI::HOST_CLASS_NAME;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

CActiveXUI::CActiveXUI() = default;

// The host registration is removed before the object and site are released.
CActiveXUI::~CActiveXUI() {
  if (manager_) manager_->removeNativeWindowHost(this);
  releaseControl();
}

const wchar_t* CActiveXUI::getClass() const { return L"ActiveX"; }

void* CActiveXUI::getInterface(const std::wstring& name) {
  return name == L"ActiveX" ? this : CControlUI::getInterface(name);
}

void CActiveXUI::doInit() {
  manager_->addNativeWindowHost(this);
  if (!delayCreate_) createControl();
}

void CActiveXUI::setPos(const RECT& rect) {
  CControlUI::setPos(rect);
  // Needs a manager and a non-empty rectangle; a zero-sized placement leaves creation to a later
  // setPos.
  if (delayCreate_ && !tried_ && manager_ && rect.right > rect.left && rect.bottom > rect.top) createControl();
}

void CActiveXUI::setVisible(bool visible) {
  CControlUI::setVisible(visible);
  syncNativeWindow();
}

bool CActiveXUI::makeHostWindow() {
  if (host_) return true;
  if (!manager_ || !manager_->getPaintWindow() || !registerHostClass()) return false;
  host_.reset(CreateWindowExW(0, HOST_CLASS_NAME, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                              rect_.left, rect_.top, getWidth(), getHeight(), manager_->getPaintWindow(),
                              nullptr, GetModuleHandleW(nullptr), nullptr));
  return static_cast<bool>(host_);
}

bool CActiveXUI::createControl() {
  // tried_ is set before any step can fail, so a second call reports the first attempt's result
  // instead of retrying.
  if (tried_) return isCreated();
  tried_ = true;
  if (!makeHostWindow()) return false;
  base::ComPtr<IOleObject> object;
  if (FAILED(CoCreateInstance(clsid_, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, object.outVoid())))
    return false;
  site_ = new OleSite(host_.get());
  if (FAILED(object->SetClientSite(static_cast<IOleClientSite*>(site_)))) {
    releaseControl();
    return false;
  }
  if (auto init = object.query<IPersistStreamInit>(IID_IPersistStreamInit)) init->InitNew();
  RECT inside = {};
  GetClientRect(host_.get(), &inside);
  // Activation fills the host's client area; on failure the site is taken from the object before
  // its reference is dropped.
  if (FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site_), 0,
                            host_.get(), &inside))) {
    object->SetClientSite(nullptr);
    releaseControl();
    return false;
  }
  // object_ is set only on success, so isCreated stays false after any failed step.
  object_ = std::move(object);
  syncNativeWindow();
  return true;
}

void CActiveXUI::releaseControl() {
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    object_.reset();
  }
  if (site_) {
    site_->Release();
    site_ = nullptr;
  }
}

bool CActiveXUI::navigate(const std::wstring& url) {
  // Only a control exposing IWebBrowser2 can navigate; any other gives false.
  base::ComPtr<IWebBrowser2> browser = object_.query<IWebBrowser2>(IID_IWebBrowser2);
  if (!browser) return false;
  // UniqueBstr frees the string after Navigate; a failed allocation gives false.
  UniqueBstr address(SysAllocString(url.c_str()));
  return address && SUCCEEDED(browser->Navigate(address.get(), nullptr, nullptr, nullptr, nullptr));
}

bool CActiveXUI::setSilent(bool silent) {
  base::ComPtr<IWebBrowser2> browser = object_.query<IWebBrowser2>(IID_IWebBrowser2);
  return browser && SUCCEEDED(browser->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE));
}

void CActiveXUI::syncNativeWindow() {
  if (!host_) return;
  // A hidden control or a zero width or height hides the host window instead of placing it.
  bool shown = isShown() && getWidth() > 0 && getHeight() > 0;
  if (!shown) {
    ShowWindow(host_.get(), SW_HIDE);
    return;
  }
  SetWindowPos(host_.get(), nullptr, rect_.left, rect_.top, getWidth(), getHeight(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // placed_ holds the last rectangle given to the window, so SetObjectRects runs only when the
  // rectangle changed, with the object's rects starting at 0,0 in the host.
  bool moved = !EqualRect(&placed_, &rect_);
  placed_ = rect_;
  if (moved && object_) {
    if (auto inPlace = object_.query<IOleInPlaceObject>(IID_IOleInPlaceObject)) {
      RECT inside = {0, 0, getWidth(), getHeight()};
      inPlace->SetObjectRects(&inside, &inside);
    }
  }
}

bool CActiveXUI::setAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"clsid") {
    CLSID clsid = {};
    // An unreadable class id is refused and leaves clsid_ unchanged.
    if (FAILED(CLSIDFromString(value.c_str(), &clsid))) return false;
    setClsid(clsid);
    return true;
  }
  if (name == L"delaycreate") {
    // A value parseBoolean cannot read leaves delayCreate_ unchanged.
    std::optional<bool> delay = parseBoolean(value);
    if (!delay) return false;
    setDelayCreate(*delay);
    return true;
  }
  return CControlUI::setAttribute(name, value);
}

}  // namespace windowkit
