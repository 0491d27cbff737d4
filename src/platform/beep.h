#pragma once

#include <functional>

// The system beep.
namespace Beep {

void sound();

// Test seam: while set, the handler runs in place of the real beep.
void setHandler(std::function<void()> handler);

} // namespace Beep
