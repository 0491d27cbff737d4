#pragma once

// Starts the program: the splash window, then the main window; runs the
// event loop and returns the program's exit status.
namespace Startup {
int run();
}
