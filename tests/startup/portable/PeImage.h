#pragma once
// Reads what the image checks need from the bytes of a 32-bit Windows program (PE32):
// its header fields, every function its import directory names and the DLLs its
// delay-load directory names. Malformed or truncated input answers "not an image";
// nothing is read past the bytes given.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace startup {

// The shipped programs are a few MB; a larger file is not one of them.
constexpr size_t PE_IMAGE_MAX_BYTES = 64 * 1024 * 1024;
// Bounds on what one image may list, far above any of ours, so a damaged table ends.
constexpr size_t PE_IMPORTED_DLLS_MAX = 256;
constexpr size_t PE_IMPORTS_PER_DLL_MAX = 4096;
constexpr size_t PE_IMPORT_NAME_MAX_BYTES = 512;

constexpr uint16_t PE_MACHINE_I386 = 0x014C;
constexpr uint16_t PE_MAGIC_PE32 = 0x010B;
constexpr uint16_t PE_SUBSYSTEM_WINDOWS_GUI = 2;

struct PeVersion {
  uint16_t major = 0;
  uint16_t minor = 0;
};

struct PeImport {
  std::string dll;
  std::string function;  // empty when imported by ordinal
  uint16_t ordinal = 0;  // only when imported by ordinal
};

struct PeImage {
  uint16_t machine = 0;
  uint16_t magic = 0;
  uint16_t subsystem = 0;
  PeVersion osVersion;
  PeVersion subsystemVersion;
  std::vector<std::string> dlls;  // in the order of the import directory
  std::vector<PeImport> imports;
  // Loaded by name at their first call, searched for as LoadLibrary does.
  std::vector<std::string> delayLoadedDlls;
};

// The image's facts, or nothing when the bytes are not a well-formed PE32 image.
std::optional<PeImage> readPeImage(const std::string& bytes);

}  // namespace startup
