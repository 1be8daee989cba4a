// Command ids that the toolkit knows under a stock id of its own, so that
// its document manager and stock menu items handle them.
#pragma once

#include <cstdint>

// The stock id of a command, or the id itself.
int32_t MapCommandIdToStockId(int32_t commandId);
