/*
 * Implements the container-side OLE interfaces for one hosted control on a single
 * reference-counted object. QueryInterface hands out the client-site, in-place-site or frame view
 * of that same object, adding a reference each time. The in-place methods mostly accept or
 * decline. GetWindow and GetWindowContext answer with the host window and its client area.
 */
#include "windowkit/OleSite.h"

namespace windowkit {

OleSite::OleSite(HWND host) : host_(host) {}

HRESULT OleSite::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown is always returned through the IOleClientSite base, so every request for it yields
  // the same pointer, as COM identity requires.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else {
    return E_NOINTERFACE;
  }
  // Each interface pointer handed out carries its own reference, which the caller releases.
  AddRef();
  return S_OK;
}

ULONG OleSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG OleSite::Release() {
  LONG left = InterlockedDecrement(&references_);
  // The last Release destroys the object; the destructor is private, so this is the only way it
  // goes.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT OleSite::SaveObject() { return E_NOTIMPL; }
HRESULT OleSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}
HRESULT OleSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}
HRESULT OleSite::ShowObject() { return S_OK; }
HRESULT OleSite::OnShowWindow(BOOL) { return S_OK; }
HRESULT OleSite::RequestNewObjectLayout() { return E_NOTIMPL; }

HRESULT OleSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = host_;
  return S_OK;
}
HRESULT OleSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT OleSite::CanInPlaceActivate() { return S_OK; }
HRESULT OleSite::OnInPlaceActivate() { return S_OK; }
HRESULT OleSite::OnUIActivate() { return S_OK; }

HRESULT OleSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !document || !position || !clip || !info) return E_POINTER;
  *frame = static_cast<IOleInPlaceFrame*>(this);
  // The frame handed back is this object, so it needs its own reference for the control to
  // release.
  AddRef();
  *document = nullptr;
  // The control is placed over the whole client area of the host and clipped to that same
  // rectangle.
  GetClientRect(host_, position);
  *clip = *position;
  info->fMDIApp = FALSE;
  // The frame window reported is the top-level window that contains the host.
  info->hwndFrame = GetAncestor(host_, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT OleSite::Scroll(SIZE) { return E_NOTIMPL; }
HRESULT OleSite::OnUIDeactivate(BOOL) { return S_OK; }
HRESULT OleSite::OnInPlaceDeactivate() { return S_OK; }
HRESULT OleSite::DiscardUndoState() { return E_NOTIMPL; }
HRESULT OleSite::DeactivateAndUndo() { return E_NOTIMPL; }
HRESULT OleSite::OnPosRectChange(LPCRECT) { return S_OK; }

HRESULT OleSite::GetBorder(LPRECT) { return E_NOTIMPL; }
// No toolbar space is granted to the control.
HRESULT OleSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
HRESULT OleSite::SetBorderSpace(LPCBORDERWIDTHS) { return S_OK; }
HRESULT OleSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }

HRESULT OleSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
HRESULT OleSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT OleSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
HRESULT OleSite::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT OleSite::EnableModeless(BOOL) { return S_OK; }
// S_FALSE: no accelerator is translated here, so the key goes on to normal handling.
HRESULT OleSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

}  // namespace windowkit
