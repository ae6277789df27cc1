#pragma once
// The skin archive: a ZIP held in memory (the copy of the program's skin resource),
// read through minizip with memory I/O. Member names are matched without regard to
// letter case, as skins name their files loosely ("view.xml" finds "View.xml").
// The one place the kit touches the archive format, so another reader can take over.
#include <cstddef>
#include <string>

namespace windowkit {

// A skin file larger than this is refused rather than read into memory.
constexpr size_t SKIN_FILE_MAX_BYTES = 4 * 1024 * 1024;

class SkinArchive {
 public:
  SkinArchive() = default;
  ~SkinArchive();
  SkinArchive(const SkinArchive&) = delete;
  SkinArchive& operator=(const SkinArchive&) = delete;

  // Opens the archive over data, which must stay valid while the archive is open.
  // False when the block is empty or not a ZIP; the archive is then closed.
  bool open(const void* data, size_t size);
  void close();
  bool isOpen() const { return handle_ != nullptr; }

  // The bytes of the member name ('\\' counts as '/'), found without regard to case.
  // False when there is no such member, it is larger than SKIN_FILE_MAX_BYTES or it
  // cannot be inflated.
  bool readFile(const std::string& name, std::string& out) const;
  // Whether the archive has the member name (found as readFile finds it).
  bool hasFile(const std::string& name) const;

  // The block minizip reads through (its memory I/O's opaque value).
  struct Block {
    const unsigned char* data = nullptr;
    size_t size = 0;
  };

 private:
  Block block_;
  void* handle_ = nullptr;  // unzFile
};

}  // namespace windowkit
