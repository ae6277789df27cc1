/*
 * Reads what the image checks need from a PE32 file in one forward pass. readPeImage refuses
 * oversized input, then ImageReader::run reads the DOS header, the PE signature, the file and
 * optional headers and the section table, and only then the import and delay-load directories.
 * Every read goes through Reader, which checks bounds and fails rather than reading past the
 * bytes. Directory RVAs become file offsets through the stored section table, so readSections must
 * run before any directory is read, and imageBase_ must be set before delay descriptors that hold
 * addresses.
 */
#include "tests/startup/portable/PeImage.h"

namespace startup {

namespace {

// Offsets of the PE32 format (little-endian throughout).
constexpr size_t DOS_NEW_HEADER_OFFSET = 0x3C;
constexpr size_t FILE_HEADER_BYTES = 20;
constexpr size_t OPTIONAL_HEADER_IMAGE_BASE = 28;
constexpr size_t OPTIONAL_HEADER_IMPORT_DIRECTORY = 104;  // data directory 1
constexpr size_t OPTIONAL_HEADER_DELAY_DIRECTORY = 200;   // data directory 13
// Offset of the directory count; run reads no directory whose index is not below this count.
constexpr size_t OPTIONAL_HEADER_DIRECTORY_COUNT = 92;
constexpr uint32_t IMPORT_DIRECTORY_INDEX = 1;
constexpr uint32_t DELAY_DIRECTORY_INDEX = 13;
constexpr size_t SECTION_HEADER_BYTES = 40;
constexpr size_t SECTIONS_MAX = 96;  // the loader's own limit
constexpr size_t IMPORT_DESCRIPTOR_BYTES = 20;
constexpr uint32_t IMPORT_BY_ORDINAL = 0x80000000u;
constexpr size_t DELAY_DESCRIPTOR_BYTES = 32;
// A delay descriptor whose attributes lack this bit holds addresses, not RVAs (old linkers).
constexpr uint32_t DELAY_ATTRIBUTE_RVA = 1;

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  bool u16(uint64_t offset, uint16_t& out) const {
    if (!fits(offset, 2)) return false;
    // The lower byte comes first: bytes 4D 5A give 0x5A4D.
    out = static_cast<uint16_t>(byte(offset) | byte(offset + 1) << 8);
    return true;
  }
  bool u32(uint64_t offset, uint32_t& out) const {
    if (!fits(offset, 4)) return false;
    out = byte(offset) | byte(offset + 1) << 8 | byte(offset + 2) << 16 |
          static_cast<uint32_t>(byte(offset + 3)) << 24;
    return true;
  }
  // A NUL-terminated name that ends within the bytes and the name cap.
  bool name(uint64_t offset, std::string& out) const {
    if (offset >= bytes_.size()) return false;
    const size_t end = bytes_.find('\0', static_cast<size_t>(offset));
    // A name with no NUL before the end of the bytes fails, and so does one longer than
    // PE_IMPORT_NAME_MAX_BYTES.
    if (end == std::string::npos || end - offset > PE_IMPORT_NAME_MAX_BYTES) return false;
    out.assign(bytes_, static_cast<size_t>(offset), end - static_cast<size_t>(offset));
    return true;
  }

 private:
  bool fits(uint64_t offset, uint64_t size) const {
    // The size is compared with what remains after the offset, so offset + size is never computed
    // and cannot wrap for a huge offset.
    return offset <= bytes_.size() && bytes_.size() - offset >= size;
  }
  uint32_t byte(uint64_t offset) const {
    return static_cast<unsigned char>(bytes_[static_cast<size_t>(offset)]);
  }

  // Refers to the caller's string, which must outlive the Reader; readPeImage keeps it alive for
  // the whole parse.
  const std::string& bytes_;
};

struct Section {
  uint32_t virtualAddress;
  uint32_t rawSize;
  uint32_t rawOffset;
};

class ImageReader {
 public:
  explicit ImageReader(const std::string& bytes) : read_(bytes) {}

  std::optional<PeImage> run() {
    PeImage image;
    uint16_t dosMagic = 0;
    uint32_t nt = 0;
    uint32_t signature = 0;
    if (!read_.u16(0, dosMagic) || dosMagic != 0x5A4D) return std::nullopt;  // "MZ"
    if (!read_.u32(DOS_NEW_HEADER_OFFSET, nt)) return std::nullopt;
    if (!read_.u32(nt, signature) || signature != 0x00004550) return std::nullopt;  // "PE\0\0"
    // The file header follows the 4-byte signature, and the optional header follows the 20-byte
    // file header.
    const uint64_t fileHeader = uint64_t(nt) + 4;
    const uint64_t optional = fileHeader + FILE_HEADER_BYTES;
    uint16_t sectionCount = 0;
    uint16_t optionalSize = 0;
    if (!read_.u16(fileHeader, image.machine) || !read_.u16(fileHeader + 2, sectionCount) ||
        !read_.u16(fileHeader + 16, optionalSize) || !read_.u16(optional, image.magic))
      return std::nullopt;
    // Only PE32 passes, because the optional-header offsets used below are those of the 32-bit
    // layout.
    if (image.magic != PE_MAGIC_PE32 || sectionCount > SECTIONS_MAX) return std::nullopt;
    uint32_t directoryCount = 0;
    if (!read_.u16(optional + 40, image.osVersion.major) ||
        !read_.u16(optional + 42, image.osVersion.minor) ||
        !read_.u16(optional + 48, image.subsystemVersion.major) ||
        !read_.u16(optional + 50, image.subsystemVersion.minor) ||
        !read_.u16(optional + 68, image.subsystem) ||
        !read_.u32(optional + OPTIONAL_HEADER_DIRECTORY_COUNT, directoryCount))
      return std::nullopt;
    // The section table starts where the file header's optional-header size says, not at a fixed
    // offset.
    if (!readSections(optional + optionalSize, sectionCount)) return std::nullopt;
    // A count of 0 or 1 holds no import entry, so the image is returned with empty import lists.
    if (directoryCount <= IMPORT_DIRECTORY_INDEX) return image;
    uint32_t importRva = 0;
    if (!read_.u32(optional + OPTIONAL_HEADER_IMPORT_DIRECTORY, importRva)) return std::nullopt;
    // An RVA of 0 means the image has no import directory.
    if (importRva != 0 && !readImports(importRva, image)) return std::nullopt;
    if (directoryCount <= DELAY_DIRECTORY_INDEX) return image;
    uint32_t delayRva = 0;
    // The image base is needed only by readDelayLoads, so it is read only when a delay directory
    // can exist.
    if (!read_.u32(optional + OPTIONAL_HEADER_IMAGE_BASE, imageBase_) ||
        !read_.u32(optional + OPTIONAL_HEADER_DELAY_DIRECTORY, delayRva))
      return std::nullopt;
    if (delayRva != 0 && !readDelayLoads(delayRva, image)) return std::nullopt;
    return image;
  }

 private:
  bool readSections(uint64_t table, uint16_t count) {
    for (size_t i = 0; i < count; ++i) {
      const uint64_t header = table + i * SECTION_HEADER_BYTES;
      Section section = {};
      if (!read_.u32(header + 12, section.virtualAddress) ||
          !read_.u32(header + 16, section.rawSize) || !read_.u32(header + 20, section.rawOffset))
        return false;
      sections_.push_back(section);
    }
    return true;
  }

  // The file offset of an address the image maps from its file.
  bool toOffset(uint64_t rva, uint64_t& offset) const {
    for (const Section& s : sections_) {
      // Only the file-backed part of a section maps; an RVA in its tail beyond rawSize fails. With
      // virtualAddress 0x1000, rawSize 0x200 and rawOffset 0x400, RVA 0x1010 maps to offset 0x410.
      if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) {
        offset = uint64_t(s.rawOffset) + (rva - s.virtualAddress);
        return true;
      }
    }
    return false;
  }

  bool nameAt(uint64_t rva, std::string& out) const {
    uint64_t offset = 0;
    return toOffset(rva, offset) && read_.name(offset, out);
  }

  bool readImports(uint32_t directoryRva, PeImage& image) const {
    for (size_t i = 0;; ++i) {
      // The cap ends a table whose terminating all-zero descriptor is missing; reaching it fails
      // the whole image.
      if (i > PE_IMPORTED_DLLS_MAX) return false;
      uint64_t descriptor = 0;
      if (!toOffset(uint64_t(directoryRva) + i * IMPORT_DESCRIPTOR_BYTES, descriptor))
        return false;
      uint32_t lookup = 0, nameRva = 0, addresses = 0;
      if (!read_.u32(descriptor, lookup) || !read_.u32(descriptor + 12, nameRva) ||
          !read_.u32(descriptor + 16, addresses))
        return false;
      // An all-zero descriptor ends the table.
      if (lookup == 0 && nameRva == 0 && addresses == 0) return true;
      std::string dll;
      if (!nameAt(nameRva, dll)) return false;
      image.dlls.push_back(dll);
      // The lookup table names the imports; a bound image may have only the address table.
      if (!readThunks(lookup != 0 ? lookup : addresses, dll, image)) return false;
    }
  }

  bool readDelayLoads(uint32_t directoryRva, PeImage& image) const {
    for (size_t i = 0;; ++i) {
      if (i > PE_IMPORTED_DLLS_MAX) return false;
      uint64_t descriptor = 0;
      if (!toOffset(uint64_t(directoryRva) + i * DELAY_DESCRIPTOR_BYTES, descriptor)) return false;
      uint32_t attributes = 0, nameAddress = 0;
      if (!read_.u32(descriptor, attributes) || !read_.u32(descriptor + 4, nameAddress)) return false;
      // A zero name ends the delay table; the other fields of that descriptor are not looked at.
      if (nameAddress == 0) return true;
      uint64_t nameRva = nameAddress;
      if (!(attributes & DELAY_ATTRIBUTE_RVA)) {
        // An address below the base cannot lie in the image, and subtracting would wrap. With base
        // 0x400000, address 0x401234 becomes RVA 0x1234.
        if (nameAddress < imageBase_) return false;
        nameRva -= imageBase_;
      }
      std::string dll;
      if (!nameAt(nameRva, dll)) return false;
      image.delayLoadedDlls.push_back(dll);
    }
  }

  bool readThunks(uint32_t tableRva, const std::string& dll, PeImage& image) const {
    for (size_t i = 0;; ++i) {
      if (i > PE_IMPORTS_PER_DLL_MAX) return false;
      uint64_t offset = 0;
      uint32_t thunk = 0;
      // PE32 thunks are 4 bytes each.
      if (!toOffset(uint64_t(tableRva) + i * 4, offset) || !read_.u32(offset, thunk))
        return false;
      // A zero thunk ends this DLL's list.
      if (thunk == 0) return true;
      PeImport entry;
      entry.dll = dll;
      if (thunk & IMPORT_BY_ORDINAL) {
        // With the high bit set, the low 16 bits are the ordinal: 0x80000010 gives ordinal 16 and
        // leaves function empty.
        entry.ordinal = static_cast<uint16_t>(thunk & 0xFFFF);
      } else if (!nameAt(uint64_t(thunk) + 2, entry.function)) {  // after the 16-bit hint
        return false;
      }
      image.imports.push_back(entry);
    }
  }

  Reader read_;
  std::vector<Section> sections_;
  uint32_t imageBase_ = 0;
};

}  // namespace

std::optional<PeImage> readPeImage(const std::string& bytes) {
  // The size is checked before any parsing, so oversized input is refused without being read.
  if (bytes.size() > PE_IMAGE_MAX_BYTES) return std::nullopt;
  return ImageReader(bytes).run();
}

}  // namespace startup
