#pragma once

#include "platform/seam.h"

// The system beep.
namespace Beep {

extern Seam<void()> sound;

} // namespace Beep
