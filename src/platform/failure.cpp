/*
 * Shows a failure in one critical message box and then ends the program; caught exceptions are
 * first turned into a text.
 */
#include "failure.h"

#include "messagebox.h"
#include "programexit.h"
#include "platform/product.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <exception>

namespace {
bool g_reporting = false;
} // namespace

namespace Failure {

void report(const QString& description)
{
    // The box waits in an event loop, so another handler can fail and come back here before it
    // closes.
    if (g_reporting)
        return; // a failure while the report is up: the program is ending anyway
    g_reporting = true;
    MessageBox::show(QApplication::activeWindow(), description, Product::name(),
        MessageBox::Icon::Critical, MessageBox::Buttons::Ok);
    g_reporting = false;
    ProgramExit::end(ExitStatus);
}

void reportCaught()
{
    try {
        // Rethrows the exception in flight to sort it by type; with none being handled, this would
        // call std::terminate.
        throw;
    } catch (const std::exception& e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("An unexpected failure occurred."));
    }
}

void guard(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        reportCaught();
    }
}

} // namespace Failure
