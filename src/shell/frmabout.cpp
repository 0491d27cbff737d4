#include "frmabout.h"

#include "platform/designfont.h"
#include "platform/designlabel.h"
#include "platform/messagebox.h"
#include "platform/modalshow.h"
#include "platform/clickablelabel.h"
#include "platform/product.h"
#include "platform/buildsettings.h"
#include "platform/twips.h"
#include "platform/urlopener.h"
#include "platform/windowplacement.h"
#include "windowaccessibility.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>

namespace {

// The background picture is drawn at its own size from the top-left corner;
// what lies beyond the client area is cut off.
constexpr QSize BackgroundSize(640, 480);

// The labels are set at the top left of their boxes.
constexpr Qt::Alignment LabelAlignment = Qt::AlignLeft | Qt::AlignTop;

} // namespace

frmabout::frmabout(QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmabout"));
    setWindowTitle(QStringLiteral("About ") + Product::name());
    setFont(DesignFont::standard());
    setFixedSize(Twips::size(6300, 3555));
    setSizeGripEnabled(false);
    setModal(true);
    WindowAccessibility::showFramesAsGroups();

    createLabels();
    createPicture();
    createButton();

    WindowPlacement::centreOnOwner(this, owner);
}

void frmabout::showModal(QWidget* owner)
{
    frmabout window(owner);
    ModalShow::exec(window);
}

void frmabout::createLabels()
{
    // Transparent labels: the background picture shows through them.
    QLabel* version = DesignLabel::make(this, QStringLiteral("Label4"),
        QStringLiteral("Version ") + Product::version(), DesignFont::standard(), 120, 120, 795, 195,
        DesignLabel::Size::FitsText, LabelAlignment);

    // A screen reader reads a dialog's texts of three words or more as the
    // dialog opens: the version's name says whose version it is.
    version->setAccessibleName(version->text() + QStringLiteral(" of ") + Product::name());

    QLabel* notice = DesignLabel::make(this, QStringLiteral("Label5"), QString(),
        DesignFont::standard(), 360, 600, 5295, 855, DesignLabel::Size::AsDesigned, LabelAlignment);
    notice->setWordWrap(true);
    // Black, as drawn on the picture, whatever the desktop's palette.
    for (QLabel* label : { version, notice }) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }

    m_lblemail = DesignLabel::make<ClickableLabel>(this, QStringLiteral("lblemail"),
        BuildSettings::contactEmail(), DesignFont::standard(), 3120, 2040, 2910, 195,
        DesignLabel::Size::FitsText, LabelAlignment);
    QPalette palette = m_lblemail->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 192));
    m_lblemail->setPalette(palette);
    m_lblemail->setCursor(Qt::PointingHandCursor);
    connect(m_lblemail, &ClickableLabel::clicked, this, &frmabout::lblemail_Click);
    // A keyboard stop after OK; Return and space open the address as a click
    // does. A click leaves the focus on OK.
    m_lblemail->setFocusPolicy(Qt::TabFocus);
    // The address is opened as a link is followed.
    m_lblemail->setAccessibleRole(QAccessible::Link);
}

void frmabout::createPicture()
{
    // A picture box: sunken border, button-face background, a label inside.
    auto* picture = new QFrame(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAccessibleName(QStringLiteral("Maker"));
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setLineWidth(2);
    picture->setBackgroundRole(QPalette::Button);
    picture->setAutoFillBackground(true);
    Twips::place(picture, 360, 2280, 2295, 975);

    QLabel* maker = DesignLabel::make(picture, QStringLiteral("Label1"), Product::organisation(),
        DesignFont::standard(), 240, 120, 1665, 195, DesignLabel::Size::FitsText, LabelAlignment);
    maker->setBackgroundRole(QPalette::Button);
    maker->setAutoFillBackground(true);
}

void frmabout::createButton()
{
    m_cmdok = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdok->setObjectName(QStringLiteral("cmdok"));
    m_cmdok->setFont(DesignFont::make(QStringLiteral("MS Sans Serif"), 9.75, true));
    Twips::place(m_cmdok, 4920, 2880, 1215, 495);
    m_cmdok->setAutoDefault(true);
    m_cmdok->setDefault(true);
    m_cmdok->setFocus();
    setTabOrder(m_cmdok, m_lblemail);
    connect(m_cmdok, &QPushButton::clicked, this, &frmabout::cmdok_Click);
}

void frmabout::cmdok_Click()
{
    accept();
}

void frmabout::lblemail_Click()
{
    // The desktop opens the address in the user's default web browser; the
    // window stays open.
    if (!UrlOpener::open(BuildSettings::webmailUrl()))
        MessageBox::information(this,
            QStringLiteral("Your web browser could not be started to open ")
                + BuildSettings::webmailUrl().toString() + u'.',
            QStringLiteral("Contact."));
}

void frmabout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_background.render(&painter, QRectF(QPointF(0, 0), BackgroundSize));
}
