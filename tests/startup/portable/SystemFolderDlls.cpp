#include "tests/startup/portable/SystemFolderDlls.h"

#include <cctype>

namespace startup {

namespace {

// The known DLLs that XP lists and every later version still lists (the registry's
// Session Manager\KnownDLLs), with ntdll, which every process has before any search, and
// msvcrt, which Vista and later list and XP maps as a known DLL because listed ones
// import it. Not here: what XP lists and Windows 8 and later dropped (wininet, urlmon,
// version) and what only Vista or 7 added (ws2_32, psapi, shlwapi, setupapi).
constexpr std::string_view ALWAYS_FROM_SYSTEM_FOLDER[] = {
    "ntdll.dll",   "kernel32.dll", "user32.dll",   "gdi32.dll",  "advapi32.dll", "shell32.dll", "ole32.dll",
    "oleaut32.dll", "comdlg32.dll", "imagehlp.dll", "rpcrt4.dll", "wldap32.dll", "msvcrt.dll",
};

bool sameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

bool isAlwaysFromSystemFolder(std::string_view dll) {
  for (std::string_view known : ALWAYS_FROM_SYSTEM_FOLDER)
    if (sameNameNoCase(dll, known)) return true;
  return false;
}

}  // namespace startup
