#pragma once
// The dispatcher's workers with the connection engine's entries plugged in: what the
// program hands the dispatcher (core knows nothing of the layers above it).
#include "core/CommandWorkers.h"

namespace connection {

const core::CommandWorkers& clientCommandWorkers();

}  // namespace connection
