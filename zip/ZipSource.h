#pragma once
// Where an archive's bytes come from (a file from a start position, or a memory block
// read in place), and minizip's read and seek routines over it.
#include <windows.h>

#include <minizip/ioapi.h>

#include <cstdint>
#include <memory>

#include "base/HandleOwner.h"

namespace zip {

class ZipSource {
 public:
  virtual ~ZipSource() = default;
  // Reads up to `size` bytes at `offset` from the archive's start: the count read
  // (short at the end), or -1 when the read failed.
  virtual int64_t readAt(uint64_t offset, void* buffer, uint32_t size) = 0;
  // The archive's size from its start; false when it cannot be told.
  virtual bool size(uint64_t* bytes) = 0;

  // Fills minizip's routines so that they work on this source.
  void bind(zlib_filefunc_def* functions);

  uint64_t position = 0;  // minizip's current position, from the archive's start
  bool failed = false;    // a read or seek failed
};

// A file whose archive begins at `start`; the source owns the handle.
std::unique_ptr<ZipSource> makeFileSource(base::UniqueHandle file, uint64_t start);
// A memory block of `length` bytes that stays valid while the source is used.
std::unique_ptr<ZipSource> makeMemorySource(const void* block, uint32_t length);

}  // namespace zip
