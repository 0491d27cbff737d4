// Renders the browser window on a local page to a PNG file under the offscreen
// platform: browserscreenshot <folder>. The page comes from a loopback server
// of this program; nothing leaves the machine.
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include "loopbackserver.h"
#include "app/startup.h"
#include "shell/frmmain.h"
#include "platform/ruvudapplication.h"
#include "platform/windowowner.h"
#include "web/browserloader.h"
#include "web/linkcommands.h"
#include "web/linktable.h"
#include "offscreentool.h"
#include "support/mainwindow.h"

int main(int argc, char** argv)
{
    OffscreenTool::prepare();
    RuvudApplication app(argc, argv);
    WindowOwner windows;
    const QDir folder = OffscreenTool::outputFolder(argc, argv);
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));

    LoopbackServer server;
    server.addPage(QStringLiteral("/ruvud649.html"), QStringLiteral("Ruvud 649 - Latest Results"),
        QStringLiteral("<h2 style=\"color:#1a5e1a\">Ruvud 649</h2>"
                       "<p>Latest draw (sample page served by the test server):</p>"
                       "<table border=\"1\" cellpadding=\"4\" style=\"border-collapse:collapse\">"
                       "<tr><th>Draw</th><th>Numbers</th><th>Bonus</th></tr>"
                       "<tr><td>Wed</td><td>3 11 19 27 38 44</td><td>8</td></tr>"
                       "<tr><td>Sat</td><td>5 12 23 31 40 47</td><td>16</td></tr></table>"
                       "<p><a href=\"/b\">Past results</a></p>"));
    Web::Testing::setSiteHost(Web::Site::Results, server.host());

    const auto window = makeShownMainWindow();
    if (!window)
        qFatal("the main window was not shown");
    Web::imglotto649_Click();
    QWidget* browser = BrowserLoader::window();
    if (browser == nullptr)
        qFatal("the browser window did not open");
    QElapsedTimer clock;
    clock.start();
    while (browser->windowTitle() != QLatin1String("Ruvud 649 - Latest Results")
        && clock.elapsed() < 20000)
        QTest::qWait(20);
    QTest::qWait(500); // lets the page area paint its first frame

    OffscreenTool::save(*browser, folder, QStringLiteral("browser"));
    delete browser;
    return 0;
}
