#include "drawnumbers.h"

#include "platform/randomsource.h"

DrawResult DrawNumbers(GameId id)
{
    // The process source draws through its bits; a test's through its values.
    RandomSource& source = Random::source();
    if (&source == &Random::processSource())
        return DrawNumbersWith(id, Random::processSource());
    return DrawNumbersWith(id, source);
}
