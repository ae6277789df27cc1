#pragma once
// DLLs of the system folder that are not among those Windows always maps from there (its
// known DLLs), loaded at run time by their full system-folder path. A program that imports
// one by name gets the copy beside itself first; the helper programs live in the work
// folder, which every program of the user can write, and DrelkIP runs elevated.
#include <windows.h>

namespace base {

// The DLL of that name in the system folder, loaded once and kept for the process's life
// (its own imports come from the system folder too); null when it cannot be loaded.
HMODULE systemLibrary(const wchar_t* name);

// The exported function of a system-folder DLL, typed; null when the DLL or the function
// is missing. Callers keep it in a static: the lookup takes the loader's lock.
template <typename Function>
Function systemFunction(const wchar_t* dll, const char* name) {
  HMODULE module = systemLibrary(dll);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Takes the program's and the current folder out of the search for DLLs that the system's
// own DLLs load by name later: the current folder always (Windows XP SP1 and later), the
// program's folder where the system can (Windows 8, or 7 with its loader update). For the
// helper programs, first thing in their entry.
void keepDllSearchInSystemFolder();

}  // namespace base
