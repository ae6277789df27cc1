#pragma once
// What a benchmark looks for in the bare window program (DrelkBareWindow.exe).
#include <windows.h>

namespace barewindow {

constexpr const wchar_t* PROGRAM = L"DrelkBareWindow.exe";
constexpr const wchar_t* WINDOW_CLASS = L"DrelkBareWindow";
// The client's login page size, so both windows put as many pixels on the screen.
constexpr int CLIENT_WIDTH = 640;
constexpr int CLIENT_HEIGHT = 440;
// Painted over the whole client area: the window is drawn once the screen shows it.
constexpr COLORREF FILL_COLOUR = RGB(0x2A, 0x6F, 0xDB);

}  // namespace barewindow
