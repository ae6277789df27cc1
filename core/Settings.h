#pragma once
// Values that ship with the client and are settings, not user options: read from the
// program's "SETTINGS" resource, then overridden key by key by "settings.ini" beside
// the program.
#include <string>

struct Settings {
  std::string serviceKey;       // SERVICE_KEY: key and IV of the service cipher
  std::string packedIniKey;     // PACKED_INI_KEY: key and IV of the packed settings file
  std::wstring defaultPassword; // DEFAULT_PASSWORD: sent when no password is stored

  // The settings of this process, read once on first use.
  static const Settings& get();
};
