#include "menucommands.h"

#include "frmHelp.h"
#include "frmabout.h"
#include "frmmain.h"
#include "platform/messagebox.h"
#include "platform/pageprinter.h"
#include "platform/programexit.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

namespace {

// Drawn at twice the window's size, so the page is sharp at printer resolution.
constexpr qreal PrintScale = 2.0;

} // namespace

namespace MenuCommands {

void connectAfterActivation(QAction* item, QObject* context, std::function<void()> command)
{
    QObject::connect(item, &QAction::triggered, context, [context, command = std::move(command)] {
        QMetaObject::invokeMethod(context, command, Qt::QueuedConnection);
    });
}

void attach(frmmain& window)
{
    frmmain* main = &window;
    // Exit, Print and About... open a modal box or window: they run once the
    // activation has returned. Help opens a window that is not modal.
    const auto afterActivation = [main](MainMenu item, std::function<void()> command) {
        connectAfterActivation(main->menuItem(item), main, std::move(command));
    };
    afterActivation(MainMenu::FileExit, [main] { mnuFileExit_Click(main); });
    afterActivation(MainMenu::FilePrint, [main] { mnuPrint_Click(main, main->clientArea()); });
    QObject::connect(window.menuItem(MainMenu::AboutHelp), &QAction::triggered, main,
        [main] { mnuAboutHelp_Click(main); });
    afterActivation(MainMenu::AboutAbout, [main] { mnuAboutAbout_Click(main); });
}

void mnuFileExit_Click(QWidget* window)
{
    if (!MessageBox::askYesNo(window, QStringLiteral("Are you sure you want to exit?")))
        return;
    ProgramExit::end(0);
}

void mnuPrint_Click(QWidget* window, QWidget* clientArea)
{
    if (!MessageBox::askYesNo(window, QStringLiteral("Are you sure you want to print?"))) {
        MessageBox::information(
            window, QStringLiteral("Printing Canceled!"), QStringLiteral("Status."));
        return;
    }
    // The page is handed over off the interface thread; the window stays
    // usable meanwhile, and a failure is told when it is known.
    PagePrinter::print(clientImage(clientArea), window, [window](PagePrinter::Result result) {
        if (result == PagePrinter::Result::Printed)
            return;
        const QString problem = result == PagePrinter::Result::NoPrinter
            ? QStringLiteral("No default printer is set up, so nothing was printed.\rSet up a "
                             "printer and choose Print again.")
            : QStringLiteral("The page could not be printed: the printer could not be opened or "
                             "reported an error.\rCheck the printer and choose Print again.");
        MessageBox::information(window, problem, QStringLiteral("Print."));
    });
}

void mnuAboutHelp_Click(QWidget* window)
{
    frmHelp::showFor(window);
}

void mnuAboutAbout_Click(QWidget* window)
{
    frmabout::showModal(window);
}

QImage clientImage(QWidget* clientArea)
{
    QImage image(clientArea->size() * PrintScale, QImage::Format_RGB32);
    image.setDevicePixelRatio(PrintScale);
    image.fill(clientArea->palette().color(clientArea->backgroundRole()));
    clientArea->render(&image);
    return image;
}

} // namespace MenuCommands
