#pragma once
// Checks on a window's place and size shared by the kit's and the client's tests.
#include <windows.h>

#include <gtest/gtest.h>

inline ::testing::AssertionResult hasClientSize(HWND window, LONG cx, LONG cy) {
  RECT client = {};
  GetClientRect(window, &client);
  if (client.right == cx && client.bottom == cy) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "client area " << client.right << "x" << client.bottom;
}

// Centred on the work area of the (only) monitor, to the pixel that halving loses.
inline ::testing::AssertionResult isCentredOnWorkArea(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  RECT work = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  LONG dx = (rect.left + rect.right) / 2 - (work.left + work.right) / 2;
  LONG dy = (rect.top + rect.bottom) / 2 - (work.top + work.bottom) / 2;
  if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "centre off by " << dx << "," << dy;
}
