/*
 * Creates a folder with the ADMIN_ONLY_FOLDER_SDDL descriptor and checks that a path is owned by
 * the administrators' group or the local system. It also checks that the path is not a reparse
 * point. makeAdminOnlyFolder first sets the process token's default owner, so that a folder it
 * makes can be owned by the administrators. It then applies the same ownership check whether the
 * folder is new or was already there.
 */
#include "iphelper/AdminOnlyFiles.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "base/HandleOwner.h"

namespace iphelper {

namespace {

// The administrators' group as the default owner of what this process makes, when its
// token may (an elevated administrator's may); otherwise the owner stays the user.
void ownNewFilesAsAdministrators() {
  base::UniqueHandle token;
  // Failures here return silently. The owner then stays the user, and ownedByAdministrators later
  // refuses the folder.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_DEFAULT, token.out())) return;
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(administrators);
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) return;
  TOKEN_OWNER owner = {administrators};
  // Changes the default owner of everything the process creates from now on, not just this folder.
  SetTokenInformation(token.get(), TokenOwner, &owner, sizeof(owner));
}

bool isAdministratorsOrSystem(PSID sid) {
  return sid && (IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinLocalSystemSid));
}

}  // namespace

bool makeAdminOnlyFolder(const std::wstring& folder) {
  ownNewFilesAsAdministrators();
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(ADMIN_ONLY_FOLDER_SDDL, SDDL_REVISION_1, &descriptor,
                                                            nullptr))
    return false;
  // Kept until return so the descriptor outlives CreateDirectoryW.
  const base::UniqueLocalMemory owned(descriptor);
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
  // An existing folder keeps its own descriptor; the SDDL applies only to a folder made here.
  if (!CreateDirectoryW(folder.c_str(), &attributes) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  // Made now or found: either way only the administrators' own folder will do.
  return ownedByAdministrators(folder);
}

bool ownedByAdministrators(const std::wstring& path) {
  // READ_CONTROL is enough to read the owner. Backup semantics lets a folder be opened, and
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target.
  const base::UniqueHandle file(CreateFileW(path.c_str(), READ_CONTROL,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                            nullptr));
  BY_HANDLE_FILE_INFORMATION information;
  // A reparse point is refused whoever owns it, so the owner checked is that of the path itself,
  // not of a link's target.
  if (!file || !GetFileInformationByHandle(file.get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS)
    return false;
  const base::UniqueLocalMemory owned(descriptor);
  // owner points into descriptor, so it is tested before owned releases the descriptor.
  return isAdministratorsOrSystem(owner);
}

}  // namespace iphelper
