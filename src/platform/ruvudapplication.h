#pragma once

#include <QApplication>

// The application object: no exception crosses the event loop; one that
// escapes an event handler goes to the standard failure report.
class RuvudApplication : public QApplication
{
    Q_OBJECT

public:
    RuvudApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // What must be set before the application object exists (and before any
    // library that reads the environment at load is loaded).
    static void prepare();

    // The run has ended with this status; what is left is the teardown of
    // the toolkit, which ends the process with this status in any case.
    static void ended(int status);
};
