#pragma once

#include "platform/seam.h"

// The one way the program ends: File > Exit, the failure report and a splash
// closed before the hand-over all come here.
namespace ProgramExit {

// Ends every event loop, nested ones included, at once and without asking
// any window to close (quit() would ask, and the main window refuses); the
// windows go with the run. The program's exit status is `status`.
extern Seam<void(int status)> end;

} // namespace ProgramExit
