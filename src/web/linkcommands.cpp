#include "shell/subsystems.h"

namespace Web {

void attach(frmmain&)
{
}

} // namespace Web
