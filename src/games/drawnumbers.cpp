/*
 * Draws from the override source while one is set, otherwise from the process-wide one.
 */
#include "drawnumbers.h"

#include "platform/randomsource.h"

DrawResult DrawNumbers(GameId id)
{
    if (RandomSource* scripted = Random::override())
        return DrawNumbersWith(id, *scripted);
    return DrawNumbersWith(id, Random::processSource());
}
