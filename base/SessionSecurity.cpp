#include "base/SessionSecurity.h"

#include <sddl.h>

#include <memory>
#include <string>

namespace base {

namespace {

// A token lists a few dozen groups; an answer larger than this is not read.
constexpr DWORD TOKEN_GROUPS_MAX_BYTES = 64 * 1024;

// The token's logon session SID as text ("S-1-5-5-X-Y"); empty when it has none.
std::wstring logonSidText() {
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.out())) return std::wstring();
  DWORD bytes = 0;
  GetTokenInformation(token.get(), TokenGroups, nullptr, 0, &bytes);
  if (bytes == 0 || bytes > TOKEN_GROUPS_MAX_BYTES) return std::wstring();
  std::unique_ptr<char[]> buffer(new char[bytes]);
  if (!GetTokenInformation(token.get(), TokenGroups, buffer.get(), bytes, &bytes)) return std::wstring();
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.get());
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    if ((groups->Groups[i].Attributes & SE_GROUP_LOGON_ID) != SE_GROUP_LOGON_ID) continue;
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(groups->Groups[i].Sid, &text)) return std::wstring();
    const UniqueLocalMemory owned(text);
    return text;
  }
  return std::wstring();
}

}  // namespace

SessionOnlySecurity::SessionOnlySecurity() {
  const std::wstring logon = logonSidText();
  if (logon.empty()) return;
  // A protected list, so nothing is inherited from the namespace's own.
  const std::wstring sddl = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;" + logon + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return;
  descriptor_.reset(descriptor);
  attributes_.nLength = sizeof(attributes_);
  attributes_.lpSecurityDescriptor = descriptor;
  attributes_.bInheritHandle = FALSE;
}

}  // namespace base
