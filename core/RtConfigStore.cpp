// Placeholder until the settings file lands.
#include "core/RtConfigStore.h"

#include "core/CommandQueue.h"

void migrateOldRtconfig(const std::wstring&) {}

void CommandQueue::saveLoginField(int32_t, const wchar_t*, int32_t) {}

void CommandQueue::loadLoginField(int32_t, wchar_t**, int32_t*) {}
