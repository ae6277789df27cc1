#pragma once
// The service client's threads for the commands that do not speak the enciphered
// protocol. Each takes a WorkerBlock (ServiceContext.h), does one job, answers when its
// job calls for it, frees the block with its token and texts, and returns 0.
//   PackedIniThread    LOAD_PACKED_INI: URL slot 0 and the settings version from "Drelk.ini"
//   IniDownloadThread  DOWNLOAD_INI: a new "Drelk.ini" from Command.text
//   PublicIpThread     PUBLIC_IP: the public address and provider text
//   ZipDownloadThread  DOWNLOAD_PAC, DOWNLOAD_ROUTES: the "pac" or "route" folder
//   OpenUrlThread      OPEN_URL, OPEN_CHAT: a web page or the customer-service chat

namespace net {

unsigned __stdcall PackedIniThread(void* block);
unsigned __stdcall IniDownloadThread(void* block);
unsigned __stdcall PublicIpThread(void* block);
unsigned __stdcall ZipDownloadThread(void* block);
unsigned __stdcall OpenUrlThread(void* block);

}  // namespace net
