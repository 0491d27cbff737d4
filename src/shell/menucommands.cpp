#include "shell/subsystems.h"

namespace MenuCommands {

void attach(frmmain&)
{
}

} // namespace MenuCommands
