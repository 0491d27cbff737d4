// A long session of random user actions on the real main window, with the
// program's invariants checked after every step. The seed is fixed unless
// RUVUD_SOAK=1 asks for a fresh one (and ten times the steps); it is printed,
// and given again it replays the run, the drawn numbers included:
//   RUVUD_SESSION_SEED=<seed> RUVUD_SESSION_STEPS=<n> tst_randomsession
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>
#include <random>
#include <set>

#include "app/startup.h"
#include "games/gamecatalogue.h"
#include "platform/randomsource.h"
#include "platform/programexit.h"
#include "loopbackserver.h"
#include "luck/frmZelvo.h"
#include "luck/zelvodriver.h"
#include "platform/failure.h"
#include "shell/frmHelp.h"
#include "shell/frmabout.h"
#include "shell/frmmain.h"
#include "shell/gamelayout.h"
#include "shell/menucommands.h"
#include "platform/messagebox.h"
#include "platform/pageprinter.h"
#include "platform/clickablelabel.h"
#include "platform/ruvud.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/menuitem.h"
#include "support/testmain.h"
#include "support/testseed.h"
#include "web/browserloader.h"
#include "web/linktable.h"

namespace {

// Catches the addresses the about window hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    int count = 0;
public slots:
    // setUrlHandler finds this slot by name and passes it a QUrl, so the name and the parameter
    // must match the "open" given in initTestCase().
    void open(const QUrl&) { ++count; }
};

// Three spaces or two bare line breaks count as luck text too: driveLuckWindow() goes by
// isEmpty(), so they must set the flag just as a name does. The entry in escapes has characters
// beyond ASCII, some of them outside the 16-bit range, and so takes the input method's way in
// enterText().
const QStringList LuckTexts {
    QStringLiteral("a"),
    QStringLiteral("   "),
    QStringLiteral("\n\n"),
    QStringLiteral("Anna 12 May"),
    QStringLiteral("\u4f60\u597d \u0645\u0631\u062d\u0628\u0627 \U0001F340\U0001F3B0"),
    QStringLiteral("CLOVER\nLUCKY\nPEACE"),
};

// Types a text the way a user would: ASCII key by key, anything else as an
// input method commits it.
void enterText(QPlainTextEdit* edit, const QString& text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    // One character from 128 up sends the whole text down the other way, even if the rest of it is
    // ASCII.
    if (ascii) {
        ZelvoDriver::type(edit, text);
        return;
    }
    // The event carries a commit string and no text still being composed, so the whole text
    // arrives in one go. Like typing, it replaces a selection.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit->viewport(), &commit);
}

} // namespace

// Keeps a small model of what the program should show (m_status, m_flag, the failure count) beside
// the real window. At each step possibleActions() lists what a user could do now, one entry is
// drawn and run, the action brings the model up to date, and checkInvariants() compares the window
// with it.
class TestRandomSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomSession();

private:
    using Action = std::pair<QString, std::function<void()>>;

    // Gives 0 to n - 1, so n must be at least 1. Each call moves m_rng on: adding, dropping or
    // reordering a pick() or chance() changes what a given seed replays.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

    QList<Action> possibleActions();
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void trigger(const char* action);
    void driveLuckWindow(const std::function<void()>& open);
    void driveAbout();
    void openLink(const std::function<void()>& open);
    QString checkInvariants();

    ShownMainWindow m_window;
    std::unique_ptr<LoopbackServer> m_server;
    UrlCatcher m_urls;
    std::mt19937_64 m_rng;
    PcgRandomSource m_draws; // the numbers of every Generate, seeded from the session's seed
    // Declared after m_draws so that it is destroyed first: its handler returns a reference to
    // that generator.
    std::optional<decltype(Random::source)::Override> m_scriptedDraws; // m_draws in place
    // Written by panel number and read by GameLayout::statusIndex, so the two numberings must
    // agree.
    std::array<bool, GameCatalogue.size()>
        m_status {}; // which status labels Generate and Clear left shown
    bool m_flag = false; // what gZelvoAdded must be
    // Raised by a Critical message box, by an exit with Failure::ExitStatus and by an empty page
    // sent to the printer. It is not set back, so the next checkInvariants() ends the run.
    int m_failures = 0; // failure reports seen
    int m_exits = 0;
    // Counted over the whole session; possibleActions() stops offering links once it reaches 6.
    int m_browserOpenings = 0;
    QList<MessageBox::Request> m_boxes;
    // The three overrides from here on come after the fields their handlers use, so they are gone
    // before those fields are.
    std::optional<decltype(MessageBox::box)::Override> m_boxAnswers;
    std::optional<decltype(ProgramExit::end)::Override> m_exit;
    std::optional<decltype(PagePrinter::print)::Override> m_printer;
};

void TestRandomSession::initTestCase()
{
    // The server comes first, because the sites are pointed at its host just below. From then on a
    // click on a logo loads a local page.
    m_server = std::make_unique<LoopbackServer>();
    m_server->addPage(QStringLiteral("/ruvud649.html"), QStringLiteral("Ruvud 649"),
        QStringLiteral("<p>results</p>"));
    for (Web::Site site :
        { Web::Site::Results, Web::Site::Statistics, Web::Site::Zodiac, Web::Site::LotteryInfo })
        Web::Testing::setSiteHost(site, m_server->host());
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");

    // Answers at once without opening a box, so no modal loop holds up the session. The requests
    // are kept for the failure text and the closing summary.
    m_boxAnswers.emplace(MessageBox::box, [this](QWidget*, const MessageBox::Request& request) {
        m_boxes.append(request);
        if (request.icon == MessageBox::Icon::Critical)
            ++m_failures;
        // The answer is drawn from the session's generator, so a replay with the same seed gives
        // the same answers.
        if (request.buttons == MessageBox::Buttons::YesNo)
            return chance(0.5) ? MessageBox::Answer::Yes : MessageBox::Answer::No;
        return MessageBox::Answer::Ok;
    });
    // The program asks to end here, but the process goes on: an exit is merely counted, and the
    // session continues with the window still open.
    m_exit.emplace(ProgramExit::end, [this](int status) {
        if (status == Failure::ExitStatus) {
            ++m_failures;
            return;
        }
        // On another status QCOMPARE leaves this lambda only. The loop in randomSession() notices
        // the failure through currentTestFailed().
        QCOMPARE(status, 0);
        ++m_exits;
    });
    // Nothing is printed. One of the three outcomes is drawn and handed to done before this
    // handler returns, so the program's answer to each of them gets its turn.
    m_printer.emplace(PagePrinter::print, [this](const QImage& page, QObject*, auto done) {
        if (page.isNull())
            ++m_failures;
        const int outcome = pick(3);
        done(outcome == 0      ? PagePrinter::Result::Printed
                : outcome == 1 ? PagePrinter::Result::NoPrinter
                               : PagePrinter::Result::Failed);
    });
}

void TestRandomSession::cleanupTestCase()
{
    // The windows close while the message box, exit and printer handlers are still in place, so
    // whatever closing sets off still ends up in them.
    if (QWidget* browser = BrowserLoader::window())
        browser->close();
    if (frmHelp* help = frmHelp::current())
        help->close();
    m_window.close();
    m_scriptedDraws.reset();
    m_boxAnswers.reset();
    m_exit.reset();
    m_printer.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    Web::Testing::resetSiteHosts();
}

void TestRandomSession::trigger(const char* action)
{
    triggerNow(namedChild<QAction>(*m_window, QString::fromLatin1(action)), m_window.get());
}

// Opens the luck-text window through `open`, works in it for a while and
// closes it one of the ways a user can; the flag must follow the text.
void TestRandomSession::driveLuckWindow(const std::function<void()>& open)
{
    const int steps = 1 + pick(4);
    // The cast takes 0, 1 or 2 as a way of closing, so CloseBy must keep values for these three.
    const auto how = static_cast<ZelvoDriver::CloseBy>(pick(3));
    const bool closed = ZelvoDriver::openAndDrive(
        [&](frmZelvo& window) {
            QPlainTextEdit* text = ZelvoDriver::text1(window);
            for (int i = 0; i < steps; ++i) {
                switch (pick(5)) {
                case 0: // typing replaces the selection
                    enterText(text, LuckTexts[pick(LuckTexts.size())]);
                    break;
                case 1:
                    // Leaves the text empty, so closing after this step must turn the flag off.
                    text->selectAll();
                    QTest::keyClick(text, Qt::Key_Delete);
                    break;
                case 2:
                    // Moving the cursor to the end also drops any selection, so the new text is
                    // added to the old instead of replacing it.
                    text->moveCursor(QTextCursor::End);
                    enterText(text, LuckTexts[pick(LuckTexts.size())]);
                    break;
                case 3:
                    ZelvoDriver::clickInstruct(window);
                    break;
                case 4:
                    QTest::mouseClick(namedChild<QPushButton>(window, QStringLiteral("Command1")),
                        Qt::LeftButton);
                    break;
                }
            }
            ZelvoDriver::closeWindow(window, how);
        },
        open);
    // A failure returns from this function only and leaves m_flag as it was; the session loop
    // stops before it would compare the flag.
    QVERIFY2(closed, "the luck-text window did not close");
    // The expected flag is worked out from the text left in the window, not copied from
    // gZelvoAdded, so that checkInvariants() compares two separate sources. Three spaces give
    // true, a cleared text false.
    m_flag = !ZelvoDriver::text1(frmZelvo::instance())->toPlainText().isEmpty();
}

// The about window is modal: it is closed from inside its own loop.
void TestRandomSession::driveAbout()
{
    const int how = pick(3);
    bool seen = false;
    // Queued before the menu action is triggered: that call does not return until the window
    // closes, and the timer fires inside the window's own loop. The locals taken by reference stay
    // alive meanwhile.
    QTimer::singleShot(0, qApp, [&] {
        // If no about window is up, nothing is clicked, seen stays false and the check at the end
        // fails.
        auto* about = qobject_cast<frmabout*>(QApplication::activeModalWidget());
        if (about == nullptr)
            return;
        seen = true;
        auto* ok = namedChild<QAbstractButton>(*about, QStringLiteral("cmdok"));
        if (chance(0.3))
            QTest::mouseClick(
                namedChild<QLabel>(*about, QStringLiteral("lblemail")), Qt::LeftButton);
        // 0 clicks OK, 1 presses Return on it, and 2 closes the window through its handle, as its
        // close box would.
        if (how == 0)
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(ok, Qt::Key_Return);
        else
            about->windowHandle()->close();
    });
    trigger("mnuAboutAbout");
    QVERIFY2(seen, "the about window did not open modally");
}

void TestRandomSession::openLink(const std::function<void()>& open)
{
    // Counted before the attempt, so an opening that fails uses up one of the six as well.
    ++m_browserOpenings;
    open();
    QWidget* browser = BrowserLoader::window();
    // Must come before the wait, which needs a window to look at.
    QVERIFY2(browser != nullptr, "the browser window did not open");
    QVERIFY(QTest::qWaitForWindowExposed(browser));
}

// Lists what can be done in the present state. The list is built afresh for each step and one
// entry runs right after, so it may hold plain pointers to the help and browser windows. The
// chance() calls in here draw from m_rng whether or not their entry is then picked.
QList<TestRandomSession::Action> TestRandomSession::possibleActions()
{
    QList<Action> actions;
    const int panel = m_window->visiblePanel();
    if (panel == 0) {
        for (const GameInfo& game : GameCatalogue) {
            // Game ids start at 1 and the pictures at 0, so the game with id 1 is imgpic_0.
            const QString name = QStringLiteral("imgpic_%1").arg(game.id - 1);
            actions.append({ QStringLiteral("click ") + name, [this, name] {
                                QTest::mouseClick(
                                    m_window.child<ClickableLabel>(name), Qt::LeftButton);
                            } });
            actions.append({ QStringLiteral("move over ") + name,
                [this, name] { QTest::mouseMove(m_window.child<ClickableLabel>(name)); } });
        }
        actions.append(
            { QStringLiteral("click Label1"), [this] {
                 QTest::mouseClick(
                     m_window.child<ClickableLabel>(QStringLiteral("Label1")), Qt::LeftButton);
             } });
    } else {
        const int g = panel;
        // Builds the name of a control array's member: "cmdclear" and 3 give cmdclear_3. The
        // actions keep their own copy of this lambda, since they run after the function has
        // returned.
        const auto button = [this](const char* array, int index) {
            return m_window.child<QAbstractButton>(
                QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(index));
        };
        // Listed three times to be drawn more often. With the five other panel actions and the
        // seven common ones that makes 3 chances in 15, before the optional entries.
        for (int repeat = 0; repeat < 3; ++repeat) {
            actions.append({ QStringLiteral("Generate %1").arg(g), [this, g, button] {
                                click(button("cmdgenerate", g));
                                // Generate settles the label of its own game alone: shown if luck
                                // text is in use at that moment, hidden otherwise.
                                m_status[g] = Ruvud::gZelvoAdded;
                            } });
        }
        actions.append({ QStringLiteral("Clear %1").arg(g), [this, g, button] {
                            click(button("cmdclear", g));
                            // Clear on one game hides the status labels of all games, so the whole
                            // model is reset.
                            m_status.fill(false);
                        } });
        actions.append({ QStringLiteral("Rules %1").arg(g),
            [this, g, button] { click(button("cmdrules", g)); } });
        actions.append({ QStringLiteral("Back %1").arg(g),
            [this, g, button] { click(button("cmdback", g)); } });
        actions.append({ QStringLiteral("Add/Remove Zelvo %1").arg(g), [this, g, button] {
                            driveLuckWindow([this, g, button] { click(button("cmdAddZelvo", g)); });
                        } });
        actions.append({ QStringLiteral("move over the buttons of %1").arg(g), [this, g, button] {
                            QTest::mouseMove(button(pick(2) == 0 ? "cmdclear" : "cmdgenerate", g));
                        } });
        // Once six openings are used up, chance() is no longer called here, so nothing is drawn
        // for it. Before that the logo is on offer in about one list out of ten.
        if (m_browserOpenings < 6 && chance(0.1)) {
            // A string_view need not end in a null character, so its size is passed along.
            const std::string_view logoName = layoutOf(static_cast<GameId>(g)).logoName;
            const QString logo
                = QString::fromLatin1(logoName.data(), static_cast<qsizetype>(logoName.size()));
            actions.append({ QStringLiteral("click ") + logo, [this, logo] {
                                openLink([this, logo] {
                                    QTest::mouseClick(
                                        m_window.child<ClickableLabel>(logo), Qt::LeftButton);
                                });
                            } });
        }
    }
    // The key goes to the focused widget if that belongs to the main window. If the focus is
    // elsewhere, such as in the help window, or nowhere, the main window itself gets it.
    actions.append({ QStringLiteral("Escape"), [this] {
                        QWidget* target = QApplication::focusWidget() != nullptr
                                && QApplication::focusWidget()->window() == m_window.get()
                            ? QApplication::focusWidget()
                            : m_window.get();
                        QTest::keyClick(target, Qt::Key_Escape);
                    } });
    actions.append({ QStringLiteral("File > Exit"), [this] { trigger("mnuFileExit"); } });
    actions.append({ QStringLiteral("File > Print"), [this] { trigger("mnuPrint"); } });
    actions.append({ QStringLiteral("File > Add/Remove Zelvo"),
        [this] { driveLuckWindow([this] { trigger("mnuFileZelvo"); }); } });
    actions.append({ QStringLiteral("About > Help"), [this] { trigger("mnuAboutHelp"); } });
    actions.append({ QStringLiteral("About > About..."), [this] { driveAbout(); } });
    // The main window has to outlive this: checkInvariants() reports it if it is no longer
    // visible.
    actions.append({ QStringLiteral("close box of the main window"),
        [this] { m_window->windowHandle()->close(); } });
    if (frmHelp* help = frmHelp::current())
        actions.append({ QStringLiteral("close the help window"), [help] { help->close(); } });
    if (QWidget* browser = BrowserLoader::window())
        actions.append({ QStringLiteral("close the browser"), [browser] { browser->close(); } });
    else if (m_browserOpenings < 6 && chance(0.05))
        actions.append({ QStringLiteral("File > Internet > Ruvud Result's Site."),
            [this] { openLink([this] { trigger("mnuInternetResult"); }); } });
    return actions;
}

// Returns the first broken rule in words, or an empty string if all of them hold.
QString TestRandomSession::checkInvariants()
{
    int visible = 0;
    // isHidden() tells whether the panel itself was hidden, whatever the state of its parents, so
    // this counts the panel chosen and not what happens to be on screen.
    for (int i = 0; i < frmmain::PanelCount; ++i)
        visible += m_window->fraMenu(i)->isHidden() ? 0 : 1;
    if (visible != 1)
        return QStringLiteral("%1 panels are visible").arg(visible);
    if (!m_window->fraMenu(6)->isHidden())
        return QStringLiteral("the Custom panel is visible");
    if (!m_window->isVisible())
        return QStringLiteral("the main window closed");

    for (const GameInfo& game : GameCatalogue) {
        if (game.count == 0)
            continue;
        QStringList texts;
        for (int k = 0; k < game.count; ++k) {
            texts << m_window
                         .child<QLabel>(
                             QStringLiteral("%1_%2")
                                 .arg(QLatin1String(layoutOf(game.id).numberLabels.data()))
                                 .arg(k))
                         ->text();
        }
        // Stars throughout mean that nothing is drawn. A mix such as "* 5" gets past this line and
        // fails below, because a star is not a number.
        if (texts == QStringList(game.count, QStringLiteral("*")))
            continue;
        std::set<int> distinct;
        for (const QString& text : texts) {
            bool ok = false;
            const int n = text.toInt(&ok);
            // Comparing with the number written back catches stray forms: "07" parses as 7 but is
            // not "7".
            if (!ok || n < game.lowest || n > game.highest || text != QString::number(n))
                return QStringLiteral("%1 shows %2")
                    .arg(QLatin1String(game.name.data()), texts.join(u' '));
            distinct.insert(n);
        }
        // A repeat makes the set smaller than the row: 5 9 9 12 30 41 leaves five distinct numbers
        // out of six. Games that allow repeats skip this.
        if (game.allDifferent && int(distinct.size()) != game.count)
            return QStringLiteral("%1 repeats a number: %2")
                .arg(QLatin1String(game.name.data()), texts.join(u' '));
    }

    for (const GameLayout& layout : GameLayouts) {
        const int i = layout.statusIndex;
        const bool shown
            = !m_window.child<QLabel>(QStringLiteral("lblZelvoStatus_%1").arg(i))->isHidden();
        if (shown != m_status[i])
            return QStringLiteral("status label %1 is %2").arg(i).arg(shown ? "shown" : "hidden");
    }
    if (Ruvud::gZelvoAdded != m_flag)
        return QStringLiteral("gZelvoAdded is %1 but the luck text says %2")
            .arg(Ruvud::gZelvoAdded)
            .arg(m_flag);
    if (m_failures != 0)
        return QStringLiteral("a failure was reported: %1")
            .arg(m_boxes.isEmpty() ? QString() : m_boxes.last().text);
    if (QApplication::activeModalWidget() != nullptr)
        return QStringLiteral("a modal window stayed open: %1")
            .arg(QApplication::activeModalWidget()->objectName());
    return QString();
}

void TestRandomSession::randomSession()
{
    const quint64 seed = TestSeed::seed("RUVUD_SESSION_SEED", 20240611);
    // A value that is not a number reads as 0, and the session then takes no steps.
    const int steps = qEnvironmentVariableIsSet("RUVUD_SESSION_STEPS")
        ? qEnvironmentVariableIntValue("RUVUD_SESSION_STEPS")
        : TestSeed::scaled(10000, 100000);
    qInfo("random session: %d steps, seed %llu (replay with RUVUD_SESSION_SEED=%llu "
          "RUVUD_SESSION_STEPS=%d)",
        steps, static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), steps);
    // Both generators start from the one seed. The constant mixed into the second keeps the drawn
    // numbers from following the same seed as the choice of actions.
    m_rng.seed(seed);
    // Generate still reseeds the process source from the clock; the draws
    // take their values from a generator of the session's own instead.
    m_draws.reseed(seed ^ 0x9e3779b97f4a7c15ULL);
    // Returns the same generator by reference on every call, so one Generate carries on where the
    // last one stopped.
    m_scriptedDraws.emplace(Random::source, [this]() -> RandomSource& { return m_draws; });

    QVERIFY(m_window.open());
    // Checked before the first step too, so that a fault in the opening state is not blamed on an
    // action.
    QCOMPARE(checkInvariants(), QString());

    QStringList history;
    QMap<QString, int> counts;
    for (int step = 0; step < steps; ++step) {
        const QList<Action> actions = possibleActions();
        // The list is never empty, as the Escape and menu entries are always added, so pick() gets
        // a valid range.
        const Action& action = actions[pick(actions.size())];
        // Counts by the first word: "click imgpic_0" goes under "click", "File > Print" under
        // "File".
        ++counts[action.first.section(u' ', 0, 0)];
        // Recorded before it runs, so that the failing action is the last of the twelve kept.
        history.append(action.first);
        if (history.size() > 12)
            history.removeFirst();
        action.second();
        // A QVERIFY inside an action returns from its helper only, so the failure has to be asked
        // for here. Leaving by break still prints the seed, the history and the summary below; the
        // QFAIL further down returns at once and carries them in its own message.
        if (QTest::currentTestFailed())
            break;
        const QString broken = checkInvariants();
        if (!broken.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3\nlast actions: %4\nseed %5")
                                 .arg(step)
                                 .arg(action.first, broken, history.join(QStringLiteral(" | ")))
                                 .arg(seed)));
        }
    }
    if (QTest::currentTestFailed())
        qWarning("failed with seed %llu; last actions: %s", static_cast<unsigned long long>(seed),
            qPrintable(history.join(QStringLiteral(" | "))));
    QStringList summary;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        summary << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo("actions: %s; %d exits asked, %d browser openings, %lld message boxes",
        qPrintable(summary.join(QStringLiteral(", "))), m_exits, m_browserOpenings,
        static_cast<long long>(m_boxes.size()));
}

RUVUD_TEST_MAIN(TestRandomSession)
#include "tst_randomsession.moc"
