// SPDX-License-Identifier: GPL-2.0-or-later
#include "icons.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

// Checks the pictures in the program's resources and the icons made from them. The emblem tests
// sample pixels at the edges of each area: their data functions fill x, y and expected through
// addPixel, and checkPixel reads the current row and compares it with the loaded picture. The card
// icon is checked by its set of colours instead, and iconsAsTheirFiles compares what Icons returns
// with plain QIcons built from the same files. A changed picture therefore needs its coordinates
// or colours changed here as well.
class TstIcons : public QObject {
    Q_OBJECT

private slots:
    void emblemSizes_data();
    void emblemSizes();
    void emblem32Pixels_data();
    void emblem32Pixels();
    void emblem16Pixels_data();
    void emblem16Pixels();
    void cardIcon();
    void iconsAsTheirFiles_data();
    void iconsAsTheirFiles();

private:
    void checkPixel(const QString& path);
};

namespace {

// Alpha 0. The colours below come from qRgb, which sets alpha to 255, so black is 0xFF000000 and
// cannot be confused with this.
const QRgb transparent = 0;
const QRgb black = qRgb(0, 0, 0);
const QRgb green = qRgb(0, 128, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);

// Converting first gives one pixel layout for every source, so qAlpha and the colour compare directly.
QImage load(const QString& path)
{
    // A file that cannot be read gives a null image, which stays null through the conversion; the
    // callers check for that or for a valid position.
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// The names and types must match the QFETCH lines in checkPixel, which look the columns up at run
// time.
void addPixelColumns()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRgb>("expected");
}

void addPixel(const char* name, int x, int y, QRgb expected)
{
    QTest::newRow(name) << x << y << expected;
}

} // namespace

void TstIcons::emblemSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Qt Test turns the plain string literal into a QString, as the path column needs.
    QTest::newRow("emblem-32") << ":/icons/emblem-32.xpm" << QSize(32, 32);
    QTest::newRow("emblem-16") << ":/icons/emblem-16.xpm" << QSize(16, 16);
}

void TstIcons::emblemSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image = load(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

// QFETCH works in this helper because it reads the row of the test now running. A failed check
// returns from here only, so the callers do nothing after the call.
void TstIcons::checkPixel(const QString& path)
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRgb, expected);
    const QImage image = load(path);
    // Also catches a picture that did not load, as a null image has no valid position.
    QVERIFY2(image.valid(x, y), qPrintable(path));
    const QRgb actual = image.pixel(x, y);
    // Under alpha 0 the colour does not show, so it is not compared.
    if (expected == transparent) {
        QCOMPARE(qAlpha(actual), 0);
    } else {
        QCOMPARE(qAlpha(actual), 255);
        QCOMPARE(QColor(actual).name(), QColor(expected).name());
    }
}

// The frame covers columns 0 to 31 and rows 6 to 25, leaving six clear rows above and six below.
// Inside it the 30 columns are split evenly: green 1 to 10, white 11 to 20, red 21 to 30. Each
// band is sampled at two opposite corners, so a band that is shifted or too narrow fails.
void TstIcons::emblem32Pixels_data()
{
    addPixelColumns();
    addPixel("top-left corner of the picture", 0, 0, transparent);
    addPixel("last clear row above, left", 0, 5, transparent);
    addPixel("last clear row above, right", 31, 5, transparent);
    addPixel("first clear row below, left", 0, 26, transparent);
    addPixel("first clear row below, right", 31, 26, transparent);
    addPixel("bottom-right corner of the picture", 31, 31, transparent);
    addPixel("frame top-left corner", 0, 6, black);
    addPixel("frame top-right corner", 31, 6, black);
    addPixel("frame bottom-left corner", 0, 25, black);
    addPixel("frame bottom-right corner", 31, 25, black);
    addPixel("frame top side", 15, 6, black);
    addPixel("frame bottom side", 15, 25, black);
    addPixel("frame left side", 0, 15, black);
    addPixel("frame right side", 31, 15, black);
    addPixel("green first column, top", 1, 7, green);
    addPixel("green last column, bottom", 10, 24, green);
    addPixel("white first column, top", 11, 7, white);
    addPixel("white last column, bottom", 20, 24, white);
    addPixel("red first column, top", 21, 7, red);
    addPixel("red last column, bottom", 30, 24, red);
}

void TstIcons::emblem32Pixels()
{
    checkPixel(":/icons/emblem-32.xpm");
}

// Not the large emblem halved. The frame covers rows 3 to 13, with three clear rows above and two
// below, and the 14 columns inside cannot be split evenly: green has five, white four and red
// five.
void TstIcons::emblem16Pixels_data()
{
    addPixelColumns();
    addPixel("top-left corner of the picture", 0, 0, transparent);
    addPixel("last clear row above, left", 0, 2, transparent);
    addPixel("last clear row above, right", 15, 2, transparent);
    addPixel("first clear row below, left", 0, 14, transparent);
    addPixel("first clear row below, right", 15, 14, transparent);
    addPixel("bottom-right corner of the picture", 15, 15, transparent);
    addPixel("frame top-left corner", 0, 3, black);
    addPixel("frame top-right corner", 15, 3, black);
    addPixel("frame bottom-left corner", 0, 13, black);
    addPixel("frame bottom-right corner", 15, 13, black);
    addPixel("frame top side", 7, 3, black);
    addPixel("frame bottom side", 7, 13, black);
    addPixel("frame left side", 0, 8, black);
    addPixel("frame right side", 15, 8, black);
    addPixel("green first column, top", 1, 4, green);
    addPixel("green last column, bottom", 5, 12, green);
    addPixel("white first column, top", 6, 4, white);
    addPixel("white last column, bottom", 9, 12, white);
    addPixel("red first column, top", 10, 4, red);
    addPixel("red last column, bottom", 14, 12, red);
}

void TstIcons::emblem16Pixels()
{
    checkPixel(":/icons/emblem-16.xpm");
}

void TstIcons::cardIcon()
{
    const QImage image = load(":/icons/card.xpm");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(32, 32));

    // Only opaque pixels are gathered, so transparency does not count towards the limit of 16. A
    // half-transparent pixel fails at once.
    QSet<QRgb> colours;
    bool hasTransparent = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                hasTransparent = true;
            } else {
                QCOMPARE(qAlpha(pixel), 255);
                colours.insert(pixel);
            }
        }
    }
    QVERIFY(hasTransparent);
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));

    QVERIFY(colours.contains(qRgb(255, 255, 0)));
    // Either shade will do, as for blue below; yellow has to be exact.
    const bool hasGrey = colours.contains(qRgb(128, 128, 128)) || colours.contains(qRgb(192, 192, 192));
    QVERIFY(hasGrey);
    const bool hasBlue = colours.contains(qRgb(0, 0, 255)) || colours.contains(qRgb(0, 0, 128));
    QVERIFY(hasBlue);
}

void TstIcons::iconsAsTheirFiles_data()
{
    QTest::addColumn<bool>("application");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    for (const bool application : {false, true}) {
        const char* icon = application ? "application" : "emblem";
        // The files' own sizes, sizes between and around them, and the modes a style draws.
        for (const int side : {16, 18, 20, 24, 32, 40, 48, 100, 256, 300}) {
            for (const auto mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                QTest::addRow("%s %d mode %d", icon, side, int(mode)) << application << QSize(side, side) << int(mode);
            }
        }
        // In a box that is not square, the shorter side has to limit the square pictures.
        QTest::addRow("%s wide", icon) << application << QSize(64, 20) << int(QIcon::Normal);
    }
}

// The icons read their files only when drawn; what they draw is what an icon of the same files gives.
void TstIcons::iconsAsTheirFiles()
{
    QFETCH(bool, application);
    QFETCH(QSize, size);
    QFETCH(int, mode);
    QIcon files;
    if (application) {
        for (const int side : {16, 24, 32, 48, 64, 128, 256})
            files.addFile(QStringLiteral(":/icons/app/quindara-%1.png").arg(side), QSize(side, side));
    } else {
        // Only the two small sizes are the emblem's own; from 48 up it uses the application's
        // files. There is no 24 here, so that size must come from a neighbouring file.
        files.addFile(QStringLiteral(":/icons/emblem-16.xpm"), QSize(16, 16));
        files.addFile(QStringLiteral(":/icons/emblem-32.xpm"), QSize(32, 32));
        for (const int side : {48, 64, 128, 256})
            files.addFile(QStringLiteral(":/icons/app/quindara-%1.png").arg(side), QSize(side, side));
    }
    const QIcon icon = application ? Icons::application() : Icons::emblem();
    const auto iconMode = QIcon::Mode(mode);

    QCOMPARE(icon.isNull(), false);
    // The lists are compared in order, so the sizes must also come in the order in which the files
    // are added here.
    QCOMPARE(icon.availableSizes(iconMode), files.availableSizes(iconMode));
    QCOMPARE(icon.actualSize(size, iconMode), files.actualSize(size, iconMode));
    const QImage drawn = icon.pixmap(size, iconMode).toImage();
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn, files.pixmap(size, iconMode).toImage());

    QImage painted(size, QImage::Format_ARGB32_Premultiplied);
    QImage paintedFiles = painted;
    // A new QImage holds undefined pixels. Both need the same background, or the parts the icon
    // leaves untouched could differ. The two share their data until fill detaches them.
    painted.fill(Qt::transparent);
    paintedFiles.fill(Qt::transparent);
    {
        // The block ends both painters before the images are compared.
        QPainter painter(&painted);
        icon.paint(&painter, painted.rect(), Qt::AlignCenter, iconMode);
        QPainter filesPainter(&paintedFiles);
        files.paint(&filesPainter, paintedFiles.rect(), Qt::AlignCenter, iconMode);
    }
    QCOMPARE(painted, paintedFiles);
}

// Pixmaps need a GUI application object, which the guiless main does not create.
QTEST_MAIN(TstIcons)
#include "tst_icons.moc"
