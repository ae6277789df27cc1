#pragma once
// The native EDIT child an edit control types through. It is made when the edit takes the
// focus and retired when it loses it: retiring hides it and posts it a close, so it is
// destroyed outside any message it may be handling (a notification of the text change can
// hide the edit). Once retired it owns itself and goes with its window (WM_NCDESTROY),
// also when the parent window is destroyed first.
#include <windows.h>

#include <string>

namespace windowkit {

class CPaintManagerUI;

class NativeEdit {
 public:
  struct Options {
    RECT rect = {};
    HFONT font = nullptr;
    std::wstring text;
    bool password = false;
    wchar_t passwordChar = 0;
    bool readOnly = false;
    int maxChars = 0;
    bool selectAll = false;
  };

  // Makes the child over rect in the manager's window and gives it the keyboard; nullptr
  // when the system cannot make it.
  static NativeEdit* open(CPaintManagerUI& manager, const Options& options);

  HWND window() const { return window_; }
  std::wstring text() const;
  void setText(const std::wstring& text);
  void setPasswordChar(wchar_t ch);
  void move(const RECT& rect);
  // Hides the child and lets it destroy itself; the caller forgets it.
  void retire();

 private:
  NativeEdit(CPaintManagerUI& manager, HWND window);
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  CPaintManagerUI& manager_;
  HWND window_;
  WNDPROC previous_ = nullptr;
  bool retired_ = false;
};

}  // namespace windowkit
