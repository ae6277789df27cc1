#pragma once
// The hand-over between runs of one kind of worker (line listings, ping sweeps): a newer
// run stops the older one and waits for its end before it begins, so one run at a time
// is active and the rows of two runs never interleave.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "base/Lock.h"
#include "base/HandleOwner.h"

namespace core {

// The thread a mark names: a handle to wait for its end and its id to tell it apart.
// Empty (no handle, id 0) when no run is marked.
struct MarkedThread {
  base::UniqueHandle handle;
  std::atomic<DWORD> id{0};
};

class HandOver {
 public:
  // `active` is the running run's go-on mark; `thread` names that run.
  HandOver(std::atomic<uint8_t>& active, MarkedThread& thread) : active_(active), thread_(thread) {}
  HandOver(const HandOver&) = delete;
  HandOver& operator=(const HandOver&) = delete;

  // Run on the new run's own thread. In one step it takes the marked thread, clears the
  // go-on mark and names itself; then it waits for the taken thread to end and sets the
  // mark, unless a still newer run has named itself meanwhile.
  void takeOver();
  // True while the calling run may go on: the mark is set and names it.
  bool isActive() const;
  // Run by a run that ends: clears the marks only while they still name it, so the end
  // of an older run never stops its successor.
  void finish();

 private:
  mutable base::CriticalSection lock_;
  std::atomic<uint8_t>& active_;
  MarkedThread& thread_;
};

}  // namespace core
