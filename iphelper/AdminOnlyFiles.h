#pragma once
// Where only the administrators and SYSTEM write: DrelkIP runs elevated and takes back
// whatever its journal lists (any route, any interface's DNS), so the journal must be
// out of reach of the user's other programs. The real calls behind
// IHelperSystem::prepareJournalFolder and ownedByAdministrators.
#include <string>

namespace iphelper {

// The journal's folder: owned by the administrators, with a protected access list that
// lets only them and SYSTEM in (nothing inherited from the common data folder, where
// every user may make folders).
constexpr wchar_t ADMIN_ONLY_FOLDER_SDDL[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// Makes the folder with that descriptor, or takes the one there; false when the one there
// is not owned by the administrators or SYSTEM (another user made it first) or is a
// link. Files this process makes from then on are owned by the administrators (its
// token's default owner), so its own journal passes ownedByAdministrators.
bool makeAdminOnlyFolder(const std::wstring& folder);

// True when the file or folder is owned by the administrators or SYSTEM and is no link;
// false also when that cannot be told.
bool ownedByAdministrators(const std::wstring& path);

}  // namespace iphelper
