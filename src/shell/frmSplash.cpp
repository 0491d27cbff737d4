#include "frmSplash.h"

#include "artwork.h"
#include "startpictures.h"
#include "platform/designfont.h"
#include "platform/designlabel.h"
#include "platform/product.h"
#include "platform/twips.h"
#include "platform/programexit.h"
#include "platform/randomsource.h"
#include "platform/windowplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>

namespace {

QLabel* addPicture(QWidget* parent, const StartPictures::SplashPicture& design)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(design.name));
    Twips::place(picture, design.rect);
    const QString file
        = QString::fromLatin1(design.file.data(), static_cast<qsizetype>(design.file.size()));
    picture->setPixmap(Artwork::pixmap(file, picture->size(), parent->devicePixelRatioF()));
    return picture;
}

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString());
    setFont(DesignFont::standard());
    setFixedSize(Twips::size(7380, 4245));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    Twips::place(frame, 120, 60, 7080, 4050);

    for (const StartPictures::SplashPicture& picture : StartPictures::Splash)
        addPicture(frame, picture);
    // The labels are opaque, in Arial, set at the top of their boxes.
    const auto arial = [](qreal points, bool bold) {
        return DesignFont::make(QStringLiteral("Arial"), points, bold);
    };
    using DesignLabel::Size;
    constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignTop;
    constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;
    for (QLabel* label : {
             DesignLabel::make(frame, QStringLiteral("lblCompanyProduct"), Product::shortName(),
                 arial(18, true), 2595, 465, 3960, 435, Size::FitsText, Left),
             DesignLabel::make(frame, QStringLiteral("lblPlatform"),
                 QStringLiteral("Windows9'X 'NT && '2000"), arial(15.75, true), 3240, 2160, 3615,
                 360, Size::FitsText, Right),
             DesignLabel::make(frame, QStringLiteral("lblVersion"),
                 QStringLiteral("Version ") + Product::version(), arial(12, true), 5580, 2640, 1275,
                 285, Size::FitsText, Right),
             DesignLabel::make(frame, QStringLiteral("lblCompany"), Product::organisation(),
                 arial(8.25, false), 4560, 3270, 2415, 255, Size::AsDesigned, Left),
             DesignLabel::make(frame, QStringLiteral("lblWarning"), QString(), arial(8.25, false),
                 360, 3720, 6375, 195, Size::AsDesigned, Left),
         })
        label->setAutoFillBackground(true);

    // Enabled from the start: the three seconds count from the load.
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(HandOverMs);
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    m_timer1.start();

    Form_Load();

    WindowPlacement::centreOnScreen(this, QApplication::primaryScreen());
}

void frmSplash::Form_Load()
{
    Random::reseedFromClock();
}

void frmSplash::Form_Activate()
{
    Random::reseedFromClock();
}

bool frmSplash::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

// A splash window is not made active by every window manager on its own; it
// asks to be, so that it becomes the program's active window when it shows.
void frmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activateWindow();
}

void frmSplash::Timer1_Timer()
{
    // The timer never fires a second time.
    m_timer1.stop();
    m_handedOver = true;
    // The main window shows now, before the splash goes.
    emit handOverDue();
    close();
    deleteLater();
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_handedOver) {
        // Closed by the window manager before the hand-over: no main window
        // will come, so the program ends here.
        m_timer1.stop();
        ProgramExit::end(0);
    }
}
