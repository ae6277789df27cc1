#pragma once
// Processes named by id and creation time, so that a process started later under a
// reused id is never taken for the one that was meant.
#include <windows.h>

#include "base/HandleOwner.h"
#include "connection/portable/ProxyOptions.h"

namespace connection {

// The stamp of an open process (its handle needs query rights); false when unreadable.
bool stampOf(HANDLE process, ProcessStamp& stamp);
ProcessStamp currentProcessStamp();

// Opens the process the stamp names with the given rights (query rights are added), or
// none when it has ended or its id now belongs to another process.
base::UniqueHandle openStampedProcess(const ProcessStamp& stamp, DWORD access);

}  // namespace connection
