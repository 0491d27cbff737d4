#include "platform/ruvudapplication.h"
#include "startup.h"

int main(int argc, char** argv)
{
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    return Startup::run();
}
