// Never built: the include scan's fixture. A quoted include is looked up
// first beside the file that writes it, so this one would reach the web
// layer from the shell whatever the include roots say.
#include "../web/linktable.h"
