#include "ruvud.h"

namespace Ruvud {

bool gZelvoAdded = false;
QString gStartURL;

} // namespace Ruvud
