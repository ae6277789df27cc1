// DrelkMonitor.exe, the watchdog: for now a program that starts and ends; its work comes
// with its subsystem.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return 0; }
