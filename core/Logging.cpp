#include "core/Logging.h"

volatile uint8_t g_logEnabled = 0;
