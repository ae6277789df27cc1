#include "Net/ListMarks.h"

namespace net {

ListRequestInputs ListMarks::requestInputs() const {
  base::ScopedLock hold(lock_);
  ListRequestInputs in;
  in.lastListMd5 = lastListMd5_;
  in.zipNameEmpty = lastListZipName_.empty();
  return in;
}

void ListMarks::setLastListMd5(const std::string& md5) {
  base::ScopedLock hold(lock_);
  lastListMd5_ = md5;
}

void ListMarks::setLastListZipName(const std::string& name) {
  base::ScopedLock hold(lock_);
  lastListZipName_ = name;
}

ListMarks& processListMarks() {
  // Never destroyed: request threads may still run while the process ends.
  static ListMarks* marks = new ListMarks();
  return *marks;
}

}  // namespace net
