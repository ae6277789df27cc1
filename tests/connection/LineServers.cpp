/*
 * Gives the connection tests the line servers the fixture started and a way to find the client's
 * engine and watchdog processes. lineServers reads one server per row of a text file.
 * runningPrograms and findProgram both go through one enumeration helper, which matches each
 * process by its file name and by its folder's last component. runningPrograms counts the matches
 * and findProgram keeps one. copyProgram puts a built program into a test folder.
 */
#include "tests/connection/LineServers.h"

#include <psapi.h>

#include <sstream>

#include "base/portable/Utf8.h"
#include "tests/support/TestFiles.h"

std::vector<LineServer> lineServers() {
  std::vector<LineServer> servers;
  std::istringstream file(support::readBytes(DRELK_LINE_SERVERS_DIR L"/line-servers.txt"));
  std::string row;
  while (std::getline(file, row)) {
    std::istringstream fields(row);
    LineServer s;
    // A blank row, or a row missing any of the four whitespace-separated fields, is skipped.
    if (!(fields >> s.method >> s.address >> s.port >> s.key)) continue;
    // The log sits beside the list: method aes-256-gcm gives ss-aes-256-gcm.log.
    s.logPath = base::utf8ToUtf16(DRELK_LINE_SERVERS_DIR "/ss-" + s.method + ".log");
    servers.push_back(s);
  }
  return servers;
}

namespace {

// Visits the running processes of that program whose image lies below the folder.
template <typename Visit>
void forEachProgram(const wchar_t* program, const std::wstring& folder, Visit visit) {
  DWORD ids[4096];
  DWORD bytes = 0;
  if (!EnumProcesses(ids, sizeof(ids), &bytes)) return;
  // GetProcessImageFileNameW returns a device path, not a drive path, so only the folder's last
  // component is searched for. With no separator, npos + 1 is 0 and the whole folder string is
  // used.
  const std::wstring leaf = folder.substr(folder.find_last_of(L"\\/") + 1);
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    // Processes that cannot be opened with these rights, or whose image name cannot be read, are
    // passed over.
    base::UniqueHandle p(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, ids[i]));
    wchar_t image[MAX_PATH] = {};
    if (!p || !GetProcessImageFileNameW(p.get(), image, MAX_PATH)) continue;
    const std::wstring path = image;
    // WAIT_TIMEOUT on a zero wait means the process is still running. The image's file name is
    // compared case-insensitively.
    if (WaitForSingleObject(p.get(), 0) == WAIT_TIMEOUT && path.find(leaf) != std::wstring::npos &&
        _wcsicmp(path.substr(path.find_last_of(L"\\/") + 1).c_str(), program) == 0)
      visit(std::move(p));
  }
}

}  // namespace

int runningPrograms(const wchar_t* program, const std::wstring& folder) {
  int count = 0;
  forEachProgram(program, folder, [&](base::UniqueHandle) { ++count; });
  return count;
}

base::UniqueHandle findProgram(const wchar_t* program, const std::wstring& folder) {
  base::UniqueHandle found;
  // When several processes match, the last one enumerated is kept.
  forEachProgram(program, folder, [&](base::UniqueHandle p) { found = std::move(p); });
  return found;
}

bool copyProgram(const wchar_t* name, const std::wstring& folder) {
  // CopyFileW with FALSE overwrites a copy already in the folder.
  const std::wstring from = std::wstring(DRELK_PROGRAMS_FROM_TESTS) + L"\\" + name;
  return CopyFileW(from.c_str(), (folder + L"\\" + name).c_str(), FALSE) != FALSE;
}
