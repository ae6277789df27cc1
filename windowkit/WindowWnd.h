#pragma once
// The kit's plain window: registers its class, creates the HWND, routes messages to
// the virtual handleMessage of the object, shows, centres and resizes it.
#include <windows.h>

namespace windowkit {

class CWindowWnd {
 public:
  CWindowWnd() = default;
  // Destroys the window when it still exists: no message may reach a destroyed object.
  virtual ~CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  HWND getHWND() const { return hwnd_; }

  // Registers the class on first use and creates the window; nullptr on failure. An
  // exception raised by a handler during creation is raised again here.
  HWND create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle,
              int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
              int cy = CW_USEDEFAULT, HMENU menu = nullptr);
  void showWindow(bool show = true, bool takeFocus = true);
  // Centres on the owner window, or on the work area of the window's monitor.
  void centerWindow();
  // Sizes the window so that its client area is cx by cy.
  void resizeClient(int cx, int cy);
  // Asks the window to close (posts WM_CLOSE with the given wParam).
  void close(UINT result = IDOK);

 protected:
  virtual const wchar_t* windowClassName() const = 0;
  virtual UINT classStyle() const { return 0; }
  // Default processing (DefWindowProc); subclasses route messages here.
  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY, when the HWND is gone.
  virtual void onFinalMessage(HWND) {}

 private:
  bool registerWindowClass();
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};

}  // namespace windowkit
