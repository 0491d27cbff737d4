#pragma once

class QWidget;

// What the browser module (the shared library ruvud_browser, which alone links
// the web engine) offers the program. The program opens it on the first link
// command, so runs that never open a page never map the web engine.
extern "C" {

// A message saying why the web engine cannot run here, or null when it can.
using RuvudBrowserProblem = const char* (*)();

// Loads the browser window: creates it and runs its load step, which shows it
// and starts the navigation to Ruvud::gStartURL. The window deletes itself
// when it is closed.
using RuvudBrowserCreate = QWidget* (*)();

// Sends a loaded browser window to Ruvud::gStartURL, as a new window would go
// there, and leaves bringing it to the front to the caller.
using RuvudBrowserGoToStart = void (*)(QWidget* window);
}

namespace BrowserModule {
inline constexpr char ProblemSymbol[] = "ruvud_browser_problem";
inline constexpr char CreateSymbol[] = "ruvud_browser_create";
inline constexpr char GoToStartSymbol[] = "ruvud_browser_go_to_start";
inline constexpr char FileBaseName[] = "ruvud_browser";
} // namespace BrowserModule
