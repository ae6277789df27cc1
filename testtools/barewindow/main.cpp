// DrelkBareWindow.exe: the least a Win32 window program does, as the yardstick of the
// client's window benchmarks: it registers a class, shows a window of the login page's
// client size, centred, fills it with one colour on every WM_PAINT and ends when the
// window is closed. Nothing else: no resources, no threads, no files.
#include <windows.h>

#include "testtools/barewindow/BareWindow.h"

namespace {

LRESULT CALLBACK bareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(barewindow::FILL_COLOUR);
      FillRect(dc, &paint.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = bareWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.lpszClassName = barewindow::WINDOW_CLASS;
  if (!RegisterClassW(&windowClass)) return 1;

  const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame = {0, 0, barewindow::CLIENT_WIDTH, barewindow::CLIENT_HEIGHT};
  AdjustWindowRect(&frame, style, FALSE);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  HWND window = CreateWindowExW(0, barewindow::WINDOW_CLASS, L"Bare window", style,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
