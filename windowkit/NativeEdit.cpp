/*
 * Wraps a native EDIT child window. open creates it and subclasses it, storing the object in the
 * window's user data so that windowProc can find it. retire hides it and posts it a close.
 * windowProc forwards Tab and Enter to the parent, tells the manager when the focus leaves,
 * destroys the window once the posted close arrives, and deletes the object when the window is
 * destroyed.
 */
#include "windowkit/NativeEdit.h"

#include "windowkit/PaintManagerUI.h"

namespace windowkit {

namespace {
// Posted to a retired child: it destroys itself on its own message.
constexpr UINT RETIRE_MESSAGE = WM_CLOSE;
}  // namespace

NativeEdit::NativeEdit(CPaintManagerUI& manager, HWND window) : manager_(manager), window_(window) {}

NativeEdit* NativeEdit::open(CPaintManagerUI& manager, const Options& options) {
  DWORD style = WS_CHILD | ES_AUTOHSCROLL | (options.password ? ES_PASSWORD : 0) |
                (options.readOnly ? ES_READONLY : 0);
  const RECT& r = options.rect;
  HWND window = CreateWindowExW(0, L"EDIT", options.text.c_str(), style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, manager.getPaintWindow(), nullptr, GetModuleHandleW(nullptr),
                                nullptr);
  if (!window) return nullptr;
  auto* edit = new NativeEdit(manager, window);
  // The object is stored before subclassing, so the new procedure finds it on the first message it
  // handles.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(edit));
  edit->previous_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NativeEdit::windowProc)));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(options.font), FALSE);
  SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  if (options.maxChars > 0) SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(options.maxChars), 0);
  if (options.password) SendMessageW(window, EM_SETPASSWORDCHAR, options.passwordChar, 0);
  ShowWindow(window, SW_SHOW);
  SetFocus(window);
  int length = GetWindowTextLengthW(window);
  // The caret goes after the text unless the whole text is to be selected.
  if (options.selectAll) {
    SendMessageW(window, EM_SETSEL, 0, -1);
  } else {
    SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(length), length);
  }
  return edit;
}

std::wstring NativeEdit::text() const {
  int length = GetWindowTextLengthW(window_);
  if (length <= 0) return std::wstring();
  // One extra unit for the terminator that GetWindowTextW writes; the string is then cut to the
  // count it copied.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(window_, &text[0], length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void NativeEdit::setText(const std::wstring& text) { SetWindowTextW(window_, text.c_str()); }

void NativeEdit::setPasswordChar(wchar_t ch) {
  SendMessageW(window_, EM_SETPASSWORDCHAR, ch, 0);
  // Repaints so that text already shown takes the new character.
  InvalidateRect(window_, nullptr, TRUE);
}

void NativeEdit::move(const RECT& rect) {
  SetWindowPos(window_, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeEdit::retire() {
  retired_ = true;
  ShowWindow(window_, SW_HIDE);
  PostMessageW(window_, RETIRE_MESSAGE, 0, 0);
}

LRESULT CALLBACK NativeEdit::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<NativeEdit*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  WNDPROC previous = self->previous_;
  switch (message) {
    case WM_KEYDOWN:
      // Tab and Enter belong to the window: its keyboard handling moves the focus or
      // tells the edit, after this message is done.
      if (!self->retired_ && (wParam == VK_TAB || wParam == VK_RETURN)) {
        // Posted rather than sent, so the parent handles the key after this message returns.
        PostMessageW(GetParent(window), WM_KEYDOWN, wParam, lParam);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L'\t' || wParam == L'\r') return 0;  // no beep
      break;
    case WM_KILLFOCUS:
      // Focus changes the manager makes itself are not reported back to it, and a retired child
      // reports none.
      if (!self->retired_ && !self->manager_.isChangingFocus()) self->manager_.nativeFocusLost();
      break;
    case RETIRE_MESSAGE:
      // A close that arrives before retire goes on to the standard edit procedure instead.
      if (self->retired_) {
        DestroyWindow(window);
        return 0;
      }
      break;
    case WM_NCDESTROY: {
      // The original procedure and empty user data are put back first, so any message during the
      // final call cannot reach the object after it is deleted.
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      LRESULT result = CallWindowProcW(previous, window, message, wParam, lParam);
      // The child is gone: so is the object that stood for it.
      delete self;
      return result;
    }
    default:
      break;
  }
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace windowkit
