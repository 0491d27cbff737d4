/*
 * Checks the game table at compile time; nothing here runs.
 */
#include "gamecatalogue.h"

static_assert(findGame(0) == nullptr && findGame(7) == nullptr);
static_assert(MaxPoolSize == 49);
static_assert(!customGame().drawsNumbers());
