// DrelkPackIni: enciphers a JSON text into a packed settings file with the
// PACKED_INI_KEY setting, as the service serves it and the payload ships it.
//   DrelkPackIni <source.json> <output>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Net/portable/PackedIni.h"
#include "testtools/localservice/LocalService.h"
#include "testtools/localservice/ServiceFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: DrelkPackIni <source.json> <output>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "DrelkPackIni: cannot read %s\n", argv[1]);
    return 1;
  }
  // Refuse a source the client would read as an empty URL slot.
  const net::PackedIni ini = net::readPackedIni(text.str());
  if (!ini.parsed || ini.urls.empty()) {
    std::fprintf(stderr, "DrelkPackIni: %s is not a settings object with \"urls\"\n", argv[1]);
    return 1;
  }
  const std::string packed =
      localservice::packIni(text.str(), localservice::keysFromSettings().packedIniKey);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
  if (packed.empty() || !out) {
    std::fprintf(stderr, "DrelkPackIni: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
