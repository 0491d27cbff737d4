#pragma once

class frmmain;

// Each subsystem attaches its commands to the main window's controls, which
// it finds by name. The main window calls these once, after building its
// controls and before it is first shown.
namespace MenuCommands {
void attach(frmmain& window); // File > Exit, File > Print, About > Help, About > About...
}
namespace Games {
void attach(frmmain& window); // Generate and Clear
}
namespace Luck {
void attach(frmmain& window); // Add/Remove Zelvo buttons and menu item
}
namespace Rules {
void attach(frmmain& window); // Rules buttons
}
namespace Web {
void attach(frmmain& window); // game logos and File > Internet items
}
