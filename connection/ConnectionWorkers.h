#pragma once
// The dispatcher's workers with the connection engine's entries plugged in: what the
// program hands the dispatcher (core knows nothing of the layers above it).
#include "core/CommandWorkers.h"

namespace connection {

struct ConnectionContext;

// The connection manager is made over the context (the program's: a default one), which
// outlives the dispatcher.
core::CommandWorkers clientCommandWorkers(const ConnectionContext& context);

}  // namespace connection
