#include "Net/FolderSwap.h"

#include <windows.h>

#include "base/Files.h"
#include "base/Lock.h"

namespace net {

namespace {

// Two updates of the same folder at once must not rename each other's folders away.
base::CriticalSection g_swapLock;

// Enough names to find a free one even beside leftovers of earlier runs.
constexpr unsigned SIBLING_NAME_TRIES = 100;

std::wstring siblingName(const std::wstring& target, const wchar_t* purpose, unsigned n) {
  return target + L"." + purpose + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetCurrentThreadId()) + L"-" + std::to_wstring(n);
}

}  // namespace

std::wstring makeSiblingFolder(const std::wstring& target, const wchar_t* purpose) {
  for (unsigned n = 0; n < SIBLING_NAME_TRIES; ++n) {
    const std::wstring candidate = siblingName(target, purpose, n);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return std::wstring();
}

bool swapFolderInto(const std::wstring& fresh, const std::wstring& target) {
  base::ScopedLock hold(g_swapLock);
  std::wstring old;
  if (base::pathExists(target)) {
    old = makeSiblingFolder(target, L"old");
    // The name is only reserved: the old folder moves there.
    if (old.empty() || !RemoveDirectoryW(old.c_str()) ||
        !MoveFileExW(target.c_str(), old.c_str(), 0)) {
      return false;
    }
  }
  if (!MoveFileExW(fresh.c_str(), target.c_str(), 0)) {
    if (!old.empty()) MoveFileExW(old.c_str(), target.c_str(), 0);
    return false;
  }
  if (!old.empty()) base::removeFolderTree(old);
  return true;
}

}  // namespace net
