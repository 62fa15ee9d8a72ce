#pragma once

// Shared by the text tables: the title is spliced into a few texts at compile time,
// so no table depends on another table's run-time initialisation order.
#define GLACIER_GAME_NAME "Glacier Sprint Hero"
