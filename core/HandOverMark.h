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

// The marks of one kind of run: the running run's go-on mark and its thread (a handle to
// wait for its end, its id to tell it apart), all empty when none runs. Changed only by a
// HandOver, under the lock.
struct HandOverMarks {
  base::CriticalSection lock;
  std::atomic<uint8_t> active{0};
  base::UniqueHandle thread;
  std::atomic<DWORD> threadId{0};
};

// The marks of the line listings and of the ping sweeps (core/WorkerContext.h).
struct WorkerMarks {
  HandOverMarks listing;
  HandOverMarks ping;
};

// One run's side of the hand-over, over the marks of its kind.
class HandOver {
 public:
  explicit HandOver(HandOverMarks& marks) : marks_(marks) {}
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
  HandOverMarks& marks_;
};

}  // namespace core
