#include "shell/subsystems.h"

namespace Rules {

void attach(frmmain&)
{
}

} // namespace Rules
