#pragma once

#include <QString>

// The program's two shared globals.
namespace Ruvud {

// True exactly when the luck text was non-empty when its window last closed.
extern bool gZelvoAdded;

// The address the browser window opens with; written only by the link commands.
extern QString gStartURL;

} // namespace Ruvud
