/*
 * Looks up WinINet's download calls once from the system's wininet.dll and hands the table out
 * only when every call was found; closeInternetHandle uses that table to release UniqueInternet
 * handles.
 */
#include "updater/WinInetCalls.h"

#include "base/SystemLibrary.h"

namespace updater {

namespace {

WinInetCalls lookUp() {
  HMODULE module = base::systemLibrary(L"wininet.dll");
  if (!module) return {};
  auto find = [module](auto& call, const char* name) {
    call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(
        reinterpret_cast<void*>(GetProcAddress(module, name)));
    return call != nullptr;
  };
  WinInetCalls calls{};
  calls.module = module;
  // The single & runs all six lookups instead of stopping at the first missing one; the result is
  // true only when each was found.
  const bool all = find(calls.open, "InternetOpenW") & find(calls.setOption, "InternetSetOptionW") &
                   find(calls.openUrl, "InternetOpenUrlW") & find(calls.read, "InternetReadFile") &
                   find(calls.queryInfo, "HttpQueryInfoW") & find(calls.close, "InternetCloseHandle");
  if (!all) calls.module = nullptr;
  return calls;
}

}  // namespace

const WinInetCalls* winInet() {
  static const WinInetCalls calls = lookUp();
  // A null module marks a failed lookup, so callers get null instead of a half-filled table.
  return calls.module ? &calls : nullptr;
}

BOOL WINAPI closeInternetHandle(HINTERNET handle) { return winInet()->close(handle); }

}  // namespace updater
