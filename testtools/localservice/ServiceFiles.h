#pragma once
// The files the service hands out by GET: the server-list archive, the packed settings
// file, the PAC and route archives, the update package, the public-address page and the
// service's small web pages.
#include <cstdint>
#include <string>

#include "testtools/localservice/ServiceData.h"

namespace localservice {

// Name of the one file in the server-list archive.
constexpr const char LIST_ZIP_ENTRY[] = "serverlist.json";
// The proxy the PAC scripts name: the engine's HTTP port on loopback.
constexpr const char PAC_PROXY[] = "PROXY 127.0.0.1:1081;";

// The archive with the server-list document as plain JSON text.
std::string listZipBytes(const ServiceData& data);

// The packed settings file's JSON text: {"version", "timeout", "urls": [geturlsUrl]}.
std::string packedIniText(int32_t version, int32_t timeoutMs, const std::string& geturlsUrl);
// The text enciphered with DES-CBC under key (the client's PACKED_INI_KEY), nothing
// around it; empty when the key is empty.
std::string packIni(const std::string& text, const std::string& key);

// "all.pac" and "part.pac" (domestic loopback lines go direct in the second).
std::string pacScript(bool part);
std::string pacZipBytes();

// "zhongguo.txt", "dianxin.txt" and "liantong.txt": a few loopback blocks each, in the
// shipped form (UTF-8 byte order mark, CR LF).
std::string routeZipBytes();

// One entry: the new client program of the data set.
std::string updateZipBytes(const ServiceData& data);

// The lookup page: a "<center>" block with the address and, behind a full-width colon,
// the provider text. The caller encodes it in the code page the client reads it with.
std::wstring publicAddressPage(const ServiceData& data);

// A small UTF-8 HTML page for a page slot of the URL configuration.
std::string webPage(const std::string& configKey);

}  // namespace localservice
