// The artwork helpers: a picture shown at one size and pixel ratio is drawn
// once, and the icons, drawn by our own engine, keep their proportions, are
// sharp at a doubled pixel ratio and look disabled when disabled.
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QResource>
#include <QTest>

#include "shell/artwork.h"
#include "shell/frmSplash.h"
#include "shell/frmmain.h"
#include "platform/clickablelabel.h"
#include "support/findchild.h"
#include "support/testmain.h"

// Reuse is proved with QPixmap::cacheKey(): copies of one pixmap share the key, while pixmaps
// drawn separately have different ones.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void aPictureIsDrawnOncePerSizeAndRatio();
    void theStartDrawsNoPicture();
    void picturesMadeAtBuildAreTheDrawings();
    void menuAndPanelShareTheirLogos();
    void iconsKeepProportionsAndScale_data();
    void iconsKeepProportionsAndScale();
    void disabledIconsLookDisabled();
};

void TestArtwork::aPictureIsDrawnOncePerSizeAndRatio()
{
    const QString name = QStringLiteral("logo_pick3.svg");
    const QPixmap first = Artwork::pixmap(name, QSize(100, 69), 1.0);
    QCOMPARE(Artwork::pixmap(name, QSize(100, 69), 1.0).cacheKey(), first.cacheKey());

    const QPixmap doubled = Artwork::pixmap(name, QSize(100, 69), 2.0);
    QVERIFY(doubled.cacheKey() != first.cacheKey());
    // size() counts device pixels, so 100 by 69 at ratio 2 is 200 by 138, while the
    // device-independent size stays as asked.
    QCOMPARE(doubled.size(), QSize(200, 138));
    QCOMPARE(doubled.devicePixelRatio(), 2.0);
    QCOMPARE(doubled.deviceIndependentSize(), QSizeF(100, 69));

    const QPixmap smaller = Artwork::pixmap(name, QSize(50, 35), 1.0);
    QVERIFY(smaller.cacheKey() != first.cacheKey());
    // The size comes back exactly as asked: keeping 100 by 69 in proportion would give a height of
    // 34.5 at width 50. Icons differ here, as they are fitted into the box.
    QCOMPARE(smaller.size(), QSize(50, 35));
}

void TestArtwork::theStartDrawsNoPicture()
{
    // The pictures of the splash and the main window, and their window
    // icons, were drawn when the program was built, at this ratio and at 2
    // (their sizes are listed in src/resources/CMakeLists.txt).
    QPixmapCache::clear();
    // Declared outside the block because the callback holds a reference to it and the check after
    // the block reads it.
    QStringList drawn;
    {
        // Set before the windows are made, and destroyed after them, so drawing during their
        // construction, display and destruction is noted.
        const auto watch = Artwork::drawn.overrideWith([&drawn](const QString& name, QSize size) {
            drawn << QStringLiteral("%1 at %2x%3").arg(name).arg(size.width()).arg(size.height());
        });
        // Shown, so that on a real display their window icons are made too.
        frmSplash splash;
        splash.show();
        // Waiting for exposure lets the window reach the screen, so pictures first asked for while
        // showing are caught too.
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        frmmain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QVERIFY2(drawn.isEmpty(),
        qPrintable(QStringLiteral("drawn at start: ") + drawn.join(QStringLiteral(", "))));
}

void TestArtwork::picturesMadeAtBuildAreTheDrawings()
{
    static const QRegularExpression form(QStringLiteral("^(.+)@([0-9]+)x([0-9]+)\\.rgba$"));
    const QStringList baked = QDir(QStringLiteral(":/artwork-baked")).entryList();
    // With an empty folder the loop would compare nothing and the test would pass.
    QVERIFY(!baked.isEmpty());
    for (const QString& file : baked) {
        const QRegularExpressionMatch match = form.match(file);
        QVERIFY2(match.hasMatch(), qPrintable(file));
        const QSize size(match.captured(2).toInt(), match.captured(3).toInt());
        const QResource resource(QStringLiteral(":/artwork-baked/") + file);
        // The bytes are used in place as pixels below, which works only if they are stored
        // uncompressed.
        QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        // Four bytes per pixel and no padding between rows: 100 by 69 needs 27600 bytes. This must
        // hold before the image is laid over the data, or it could read past the end.
        QCOMPARE(resource.size(), qint64(size.width()) * size.height() * 4);
        // QImage does not copy this buffer, so resource has to outlive made; both last until the
        // end of the loop body.
        const QImage made(reinterpret_cast<const uchar*>(resource.data()), size.width(),
            size.height(), size.width() * 4, QImage::Format_RGBA8888_Premultiplied);
        // Images in different formats do not compare equal, so the fresh drawing is brought to the
        // stored format first.
        const QImage drawn = Artwork::draw(Artwork::path(match.captured(1)), size)
                                 .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QVERIFY2(made == drawn, qPrintable(file + QStringLiteral(" differs from its drawing")));
    }
}

void TestArtwork::menuAndPanelShareTheirLogos()
{
    frmmain window;
    const struct {
        const char* menu;
        const char* panel;
    } pairs[] = {
        { "imgpic_0", "imglotto649" },
        { "imgpic_1", "imgpick3" },
        { "imgpic_2", "imgontario49" },
        { "imgpic_3", "imgsuper7" },
        { "imgpic_4", "imglottario" },
        { "imgpic_5", "imgcustom_6" },
    };
    for (const auto& pair : pairs) {
        const QPixmap menu = namedChild<ClickableLabel>(window, QLatin1String(pair.menu))->pixmap();
        const QPixmap panel
            = namedChild<ClickableLabel>(window, QLatin1String(pair.panel))->pixmap();
        // Checked before the keys, because null pixmaps all have cache key 0 and two missing logos
        // would look shared.
        QVERIFY2(!menu.isNull(), pair.menu);
        QVERIFY2(menu.cacheKey() == panel.cacheKey(),
            qPrintable(QStringLiteral("%1 and %2 were drawn apart")
                           .arg(QLatin1String(pair.menu), QLatin1String(pair.panel))));
    }
}

void TestArtwork::iconsKeepProportionsAndScale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<qreal>("ratio");
    // The expected size in device pixels: the drawing fitted into the asked box, times the ratio.
    QTest::addColumn<QSize>("device");

    // Both drawings are square (32 by 32).
    QTest::newRow("square, 16") << QStringLiteral("program.svg") << QSize(16, 16) << 1.0
                                << QSize(16, 16);
    // The height limits a square here: 64 by 32 leaves room for 32 by 32.
    QTest::newRow("square in a wide box")
        << QStringLiteral("program.svg") << QSize(64, 32) << 1.0 << QSize(32, 32);
    // 16 by 16 at ratio 2 gives 32 by 32 device pixels.
    QTest::newRow("square at ratio 2")
        << QStringLiteral("back.svg") << QSize(16, 16) << 2.0 << QSize(32, 32);
}

void TestArtwork::iconsKeepProportionsAndScale()
{
    QFETCH(QString, name);
    QFETCH(QSize, asked);
    QFETCH(qreal, ratio);
    QFETCH(QSize, device);

    const QIcon icon = Artwork::icon(name);
    QVERIFY(!icon.isNull());
    const QPixmap pixmap = icon.pixmap(asked, ratio);
    QCOMPARE(pixmap.size(), device);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    // Something is drawn: not every pixel is transparent.
    const QImage image = pixmap.toImage();
    // Both loops stop at the first pixel that is not transparent; an image without pixels leaves
    // this false and fails.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = qAlpha(image.pixel(x, y)) != 0;
    QVERIFY(drawn);
}

void TestArtwork::disabledIconsLookDisabled()
{
    const QIcon icon = Artwork::icon(QStringLiteral("back.svg"));
    // Both images have the same size and ratio, so the mode is the one thing that differs.
    const QImage normal = icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
    // Images of unequal size would also compare as different, so equal sizes are required first;
    // the next check then speaks of the pixels.
    QCOMPARE(disabled.size(), normal.size());
    QVERIFY(disabled != normal);
}

RUVUD_TEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
