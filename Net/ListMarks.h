#pragma once
// The two list texts every list request of a client run shares: the digest of the last
// list that came from a list ZIP and was stored, and the name of the last list ZIP whose
// download began. The process keeps one set; tests hand in their own (ServiceContext).
#include <string>

#include "Net/portable/RequestBody.h"
#include "base/Lock.h"

namespace net {

class ListMarks {
 public:
  // "md5" and "refreshzip" of the next list request, copied under the texts' lock.
  ListRequestInputs requestInputs() const;
  void setLastListMd5(const std::string& md5);
  void setLastListZipName(const std::string& name);

 private:
  mutable base::CriticalSection lock_;
  std::string lastListMd5_;
  std::string lastListZipName_;
};

// The process's marks, empty at start.
ListMarks& processListMarks();

}  // namespace net
