#pragma once
// The service client's threads for the commands that do not speak the enciphered
// protocol. Each takes a WorkerBlock (ServiceContext.h), does one job, answers when its
// job calls for it, frees the block with its texts, and returns 0.
//   PackedIniThread    LOAD_PACKED_INI: URL slot 0 and the settings version from "Drelk.ini"
//   IniDownloadThread  DOWNLOAD_INI: a new "Drelk.ini" from Command.text
//   PublicIpThread     PUBLIC_IP: the public address and provider text
//   ZipDownloadThread  DOWNLOAD_PAC, DOWNLOAD_ROUTES: the "pac" or "route" folder
//   OpenUrlThread      OPEN_URL, OPEN_CHAT: a web page or the customer-service chat
#include <windows.h>

namespace net {

DWORD WINAPI PackedIniThread(LPVOID block);
DWORD WINAPI IniDownloadThread(LPVOID block);
DWORD WINAPI PublicIpThread(LPVOID block);
DWORD WINAPI ZipDownloadThread(LPVOID block);
DWORD WINAPI OpenUrlThread(LPVOID block);

}  // namespace net
