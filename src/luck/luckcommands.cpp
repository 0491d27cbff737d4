#include "shell/subsystems.h"

namespace Luck {

void attach(frmmain&)
{
}

} // namespace Luck
