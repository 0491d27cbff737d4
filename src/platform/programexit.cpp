/*
 * Unless overridden, passes the status to QCoreApplication::exit(), which returns to its caller.
 */
#include "programexit.h"

#include <QCoreApplication>

Seam<void(int)> ProgramExit::end { [](int status) { QCoreApplication::exit(status); } };
