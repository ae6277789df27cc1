#include "core/Logging.h"

namespace core {

volatile uint8_t g_logEnabled = 0;

}  // namespace core
