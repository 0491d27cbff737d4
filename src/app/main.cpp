/*
 * Runs the program and returns its exit status.
 */
#include "platform/ruvudapplication.h"
#include "startup.h"

int main(int argc, char** argv)
{
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    const int status = Startup::run();
    // Startup::run() has already destroyed its windows; app still exists.
    RuvudApplication::ended(status);
    return status;
}
