// SPDX-License-Identifier: GPL-2.0-or-later
#include "language.h"
#include "programfixture.h"
#include "searchwindow.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTableView>

#include <cmath>

// What a person sees of the three windows, measured on the real widgets in pixels of the screen's logical dpi.
namespace {

// Where a control's twips are counted from.
enum class Origin { Client, Toolbar, StatusBar, Card };

// Set by the runs on screens with room for the card and, beside it, the table.
bool tableBesideCard()
{
    // An unset or non-numeric variable reads as 0, so a run that says nothing counts as one
    // without room for both windows.
    return qEnvironmentVariableIntValue("QUINDARA_TEST_TABLE_BESIDE") == 1;
}

qreal screenDpi()
{
    // The vertical dpi serves both directions. Each place, size and font in these tests is scaled
    // by this one figure.
    return QGuiApplication::primaryScreen()->logicalDotsPerInchY();
}

// There are 1440 twips to an inch, so at 96 dpi a pixel is 15 twips and 495 twips are 33 pixels;
// at 120 dpi they are 41.25. The fraction is kept, because mismatch() judges how the program
// rounded it.
qreal exactPixels(qreal twips)
{
    return twips * screenDpi() / 1440.0;
}

// A place is one rounded value, half a pixel off at most; a size lies between two rounded edges, so it may miss
// by less than a pixel.
QString mismatch(const QRect& actual, const QRect& twips)
{
    // Both arrays run x, y, width, height. That order matters below, where the first two are
    // judged as places and the last two as sizes.
    const qreal exact[] = {exactPixels(twips.x()), exactPixels(twips.y()), exactPixels(twips.width()),
                           exactPixels(twips.height())};
    const int got[] = {actual.x(), actual.y(), actual.width(), actual.height()};
    for (int i = 0; i < 4; ++i) {
        const qreal off = std::abs(got[i] - exact[i]);
        // At 120 dpi a place of 495 twips is 41.25 pixels, so only 41 passes. A width of 1455
        // twips is 121.25 pixels there, so 121 and 122 pass but 120 and 123 do not.
        if (i < 2 ? off > 0.5 : off >= 1.0)
            return QStringLiteral("at %1,%2 size %3x%4, wanted %5,%6 size %7x%8 (from twips %9,%10 %11x%12)")
                .arg(got[0])
                .arg(got[1])
                .arg(got[2])
                .arg(got[3])
                .arg(exact[0])
                .arg(exact[1])
                .arg(exact[2])
                .arg(exact[3])
                .arg(twips.x())
                .arg(twips.y())
                .arg(twips.width())
                .arg(twips.height());
    }
    // An empty string means that the rectangle fits. Callers test for it and otherwise print the
    // text as the reason of the failure.
    return QString();
}

// Taken from the palette at the moment of asking, so the expected colour of button faces and of
// the record number follows the system's colours instead of a fixed white.
QColor systemWindowBackground()
{
    return QApplication::palette().color(QPalette::Base);
}

// The colour that outlinesShowAllRound() expects on each pixel of a border.
QColor systemWindowText()
{
    return QApplication::palette().color(QPalette::WindowText);
}

// Darker than any of the light backgrounds text stands on (white, yellow, grey headings), faint edges included.
bool isInk(QRgb pixel)
{
    // qGray weighs red, green and blue by 11, 16 and 5 parts of 32. Yellow (255,255,128) comes to
    // 235 and is background, but the green (128,255,128) of card and toolbar comes to 191 and
    // would count as ink. Areas measured for ink must therefore leave that green out.
    return qGray(pixel) < 192;
}

// The box bounds all the ink, blank rows between lines included, while the rows count only pixel
// rows that hold some ink. Text cut at the bottom loses rows; text cut at the side gets a narrower
// box.
struct Ink {
    QRect box;
    int rows = 0;
};

// The area must lie inside the image, since each of its pixels is read. Without any ink the box
// stays null and the rows stay 0, which a caller can tell by box.isValid().
Ink inkOf(const QImage& image, const QRect& area)
{
    Ink ink;
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence the "<=" in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool row = false;
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y))) {
                row = true;
                // Uniting a null rectangle with another gives the other, so the first dark pixel
                // starts the box and needs no special case.
                ink.box |= QRect(x, y, 1, 1);
            }
        }
        // A bool adds 0 or 1, so a row counts once however many dark pixels it has.
        ink.rows += row;
    }
    return ink;
}

// The same text drawn alone, with room all round: how large its ink is when nothing cuts it.
QSize freeInkSize(const QString& text, const QFont& font)
{
    // At the screen's dpi, as the widgets draw.
    QImage image(600, 200, QImage::Format_RGB32);
    // A font sized in points takes its pixel size from the device it is painted on. 96 dpi becomes
    // 3780 dots per metre; left at the image's default, the text could come out in another size
    // than on the widget.
    image.setDotsPerMeterX(int(std::lround(screenDpi() / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(screenDpi() / 0.0254)));
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The point is the left end of the baseline, not a top-left corner. It leaves 20 pixels
        // for strokes that reach left of the start and 100 above the line; a text wider than about
        // 580 pixels would run off the image.
        painter.drawText(QPoint(20, 100), text);
    }
    // Blank margins drop out here, so leading spaces in the text make no difference to the size.
    return inkOf(image, image.rect()).box.size();
}

// The widget paints itself and its children into the image, so another window lying on top of it
// does not matter. Tests use widget coordinates as pixel positions in this image, which needs a
// screen with a device pixel ratio of 1.
QImage picture(QWidget* widget)
{
    QImage image = widget->grab().toImage();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

// Needed for Origin as a type of a test data column. The macro has to stand outside any namespace,
// though the type itself is in the unnamed one.
Q_DECLARE_METATYPE(Origin)

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this slot first, cleanupTestCase() last and the others in the order they are
    // declared, each after its _data slot. All of them share one running program, so a test that
    // changes it must put it back.
    void initTestCase();
    void cleanupTestCase();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void windowClientAreas_data();
    void windowClientAreas();
    void frameFitsTheCardOnTheScreen();
    void tableOpensAtItsPlace();
    void fonts_data();
    void fonts();
    void colours_data();
    void colours();
    void outlinesShowAllRound_data();
    void outlinesShowAllRound();
    void emblemAtTheTopLeft_data();
    void emblemAtTheTopLeft();
    void captionsShowWhole_data();
    void captionsShowWhole();
    void captionsStayOnTheCard();
    void recordNumberCentred_data();
    void recordNumberCentred();
    void tableTextsShowWhole_data();
    void tableTextsShowWhole();
    void fieldsTakeAnInputMethod_data();
    void fieldsTakeAnInputMethod();
    void compositionInAField_data();
    void compositionInAField();
    // Declared last and so run after the other tests, because it opens the search window over the
    // card they measure.
    void hintsAndSearchColumnsShowWhole();

private:
    // Gives null for a name that no widget has, so callers check the result before they use it.
    QWidget* widget(const QString& name) const;
    QWidget* origin(Origin origin) const;
    QMdiArea* childArea() const { return m_program->frame->mdiArea(); }

    // Declared before the program so that it is destroyed after it: the translation has to be
    // there as long as windows may ask for texts.
    std::unique_ptr<Language::Translation> m_translation;
    std::unique_ptr<Program> m_program;
};

QWidget* TestLayout::widget(const QString& name) const
{
    MainWindow* frame = m_program->frame.get();
    // findChild looks through descendants at any depth but not at the object itself, so the
    // frame's own name is compared first.
    return frame->objectName() == name ? frame : frame->findChild<QWidget*>(name);
}

QWidget* TestLayout::origin(Origin origin) const
{
    // Each origin is the widget whose top-left corner counts as 0,0. For the card that is the
    // inner widget and not the child window, whose caption and border would shift every place.
    switch (origin) {
    case Origin::Client:
        return m_program->frame->centralWidget();
    case Origin::Toolbar:
        return widget(QStringLiteral("Picture1"));
    case Origin::StatusBar:
        return widget(QStringLiteral("Picture2"));
    case Origin::Card:
        return m_program->card().widget();
    }
    // Reached only by a value outside the enum; the switch has no default, so that a compiler can
    // warn when a new origin is left out.
    return nullptr;
}

void TestLayout::initTestCase()
{
    // Each run of this test names the dpi it wants; a screen that ignored it would test 96 dpi twice.
    const QByteArray wanted = qgetenv("QT_FONT_DPI");
    // A failure in initTestCase() keeps all the other tests from running, so no measurement is
    // made at a wrong dpi. Without the variable the screen's own dpi is taken.
    if (!wanted.isEmpty())
        QCOMPARE(screenDpi(), wanted.toDouble());
    qInfo("logical dpi %g, device pixel ratio %g", screenDpi(), qApp->devicePixelRatio());
    // Each run names its language too (QUINDARA_LANGUAGE), as the program takes it.
    m_translation = std::make_unique<Language::Translation>(Language::fromEnvironment());
    // Checked before any window exists, since the captions measured later depend on the language.
    QVERIFY(m_translation->complete());
    qInfo("%s", Language::shown() == Language::Choice::English ? "English" : "Japanese");

    // Three verbs, the card shown normal over the table, as after "活用形表示".
    m_program = std::make_unique<Program>();
    // start() is given the bytes of a file with three verbs. The table's tests count on that
    // number: its new-entry row is row 4.
    QVERIFY(m_program->start(threeVerbs()));
    m_program->card().loadAndShow(WindowState::Normal);
    // Geometry and pictures are dependable only once the window system has really shown the frame.
    QVERIFY(QTest::qWaitForWindowExposed(m_program->frame.get()));
    // Lets events still in the queue be handled before the first test measures anything.
    QTest::qWait(10);
}

// The infinitive's placeholder and every column of the search, headings and forms, are seen whole.
void TestLayout::hintsAndSearchColumnsShowWhole()
{
    // Field 0 is the infinitive. QLineEdit fills its own style option in a protected method, so
    // the same values are put together by hand here to ask the style how wide the space inside the
    // frame is.
    QLineEdit* infinitive = m_program->field(0);
    QStyleOptionFrame option;
    option.initFrom(infinitive);
    option.rect = infinitive->rect();
    option.lineWidth = infinitive->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, infinitive);
    // QLineEdit keeps two pixels either side of its text.
    const int room = infinitive->style()->subElementRect(QStyle::SE_LineEditContents, &option, infinitive).width() - 4;
    // A placeholder wider than the room would be cut off in the empty field. The text itself is
    // the failure message, which tells the language too.
    QVERIFY2(infinitive->fontMetrics().horizontalAdvance(infinitive->placeholderText()) <= room,
             qPrintable(infinitive->placeholderText()));

    // The search window is fetched only after showSearch(), and checked for null before its
    // children are looked up.
    m_program->frame->showSearch();
    SearchWindow* search = m_program->frame->searchWindow();
    QVERIFY(search);
    auto* list = search->findChild<QTableView*>(QStringLiteral("grdSearch"));
    auto* query = search->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    QTest::keyClicks(query, QStringLiteral("cred"));
    // The rows may arrive after the key strokes, so this keeps the event loop running until there
    // is at least one. Without it the loop over the rows below could pass with nothing to measure.
    QTRY_VERIFY(list->model()->rowCount() > 0);
    QHeaderView* header = list->horizontalHeader();
    const QFontMetrics metrics = list->fontMetrics();
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        const QString heading = list->model()->headerData(column, Qt::Horizontal).toString();
        // Headings and cells are measured each in their own font, as header and list may have
        // different ones. The advance is the bare text without margins, so this is the least width
        // a column can have.
        QVERIFY2(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(heading), qPrintable(heading));
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QString text = list->model()->index(row, column).data().toString();
            QVERIFY2(header->sectionSize(column) >= metrics.horizontalAdvance(text), qPrintable(text));
        }
    }
    // Every column within the list's view, none cut at its right edge, where the child area has the room; else the
    // list scrolls to them.
    const int end = header->sectionViewportPosition(header->count() - 1) + header->sectionSize(header->count() - 1);
    // Positions in the header move with scrolling, so the end of the last column is in the same
    // coordinates as the view's width. A search window as wide as the child area or wider may
    // instead offer a horizontal scroll bar.
    if (search->width() < childArea()->viewport()->width())
        QVERIFY2(end <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(end).arg(list->viewport()->width())));
    else
        QVERIFY(end <= list->viewport()->width() || list->horizontalScrollBar()->maximum() > 0);
    // The last column must hold twelve letters m whatever was found, so its width does not rest on
    // the few forms this search turned up.
    QVERIFY(header->sectionSize(header->count() - 1) >= metrics.horizontalAdvance(QString(12, u'm')));
    // Leaves the shared program as initTestCase() set it up, with the card shown normal.
    search->close();
    m_program->card().loadAndShow(WindowState::Normal);
}

void TestLayout::cleanupTestCase()
{
    // The program and its windows go while the application object and the translation still exist.
    m_program.reset();
}

void TestLayout::controlsStandAtTheirPlaces_data()
{
    // Data slots run after initTestCase(), so the program is already up and its real size can be
    // read into the rows below.
    QTest::addColumn<QString>("name");
    QTest::addColumn<Origin>("origin");
    QTest::addColumn<QRect>("twips");

    // The strips are as wide as the frame's client area and stand at its top and bottom, whatever its size.
    const QSize client = m_program->frame->centralWidget()->size();
    // The inverse of exactPixels(), rounded to a whole twip. That loses half a twip at most, a
    // thirtieth of a pixel at 96 dpi, far less than mismatch() allows.
    const int clientWidth = int(std::lround(client.width() * 1440.0 / screenDpi()));
    const int clientHeight = int(std::lround(client.height() * 1440.0 / screenDpi()));
    QTest::newRow("Picture1") << "Picture1" << Origin::Client << QRect(0, 0, clientWidth, 495);
    // The strip hangs from the bottom edge. At 96 dpi a client area 456 pixels high is 6840 twips,
    // which puts the strip at 6495 twips, pixel 433, with its 23 pixels reaching exactly to the
    // edge.
    QTest::newRow("Picture2") << "Picture2" << Origin::Client << QRect(0, clientHeight - 345, clientWidth, 345);

    // Neighbours overlap by 15 twips, one pixel at 96 dpi: the first button ends at 1335 and the
    // second starts at 1320. Their borders thus share a line, so these places must not be evened
    // out.
    const QRect toolbar[] = {{0, 0, 1335, 420}, {1320, 0, 1455, 420}, {2760, 0, 1455, 420}, {4200, 0, 1335, 420}};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("cmdSelectForm_%1").arg(i);
        QTest::newRow(qPrintable(name)) << name << Origin::Toolbar << toolbar[i];
    }
    QTest::newRow("Picture3") << "Picture3" << Origin::Toolbar << QRect(6600, 0, 615, 495);
    QTest::newRow("lblRecordNumber") << "lblRecordNumber" << Origin::StatusBar << QRect(0, 0, 732, 315);
    // Starts at 720 although the record number reaches to 732, so these two overlap slightly as
    // well.
    QTest::newRow("hsbRecordNumber") << "hsbRecordNumber" << Origin::StatusBar << QRect(720, 0, 7368, 315);

    // The first four stand edge on edge with the same overlap of 15 twips; the last two stand
    // apart and are wider.
    const QRect buttons[] = {{480, 240, 855, 375},  {1320, 240, 855, 375},  {2160, 240, 855, 375},
                             {3000, 240, 855, 375}, {4320, 240, 1215, 375}, {6000, 240, 1095, 375}};
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("cmdSelectCard_%1").arg(i);
        QTest::newRow(qPrintable(name)) << name << Origin::Card << buttons[i];
    }
    // Encloses all six buttons: they run from 480 to 7095 across and from 240 to 615 down, the
    // outline from 240 to 7335 and from 120 to 735.
    QTest::newRow("Shape1") << "Shape1" << Origin::Card << QRect(240, 120, 7095, 615);

    // Label5 is 375 twips high and the others 255, because its caption takes two lines.
    const QRect labels[] = {{120, 960, 615, 255},
                            {3000, 960, 855, 255},
                            {6000, 960, 855, 255},
                            {3000, 1560, 855, 255},
                            {6000, 1560, 855, 375}};
    const QPoint principalFields[] = {{1200, 960}, {4200, 960}, {7200, 960}, {4200, 1560}, {7200, 1560}};
    for (int k = 0; k < 5; ++k) {
        const QString label = QStringLiteral("Label%1").arg(k + 1);
        QTest::newRow(qPrintable(label)) << label << Origin::Card << labels[k];
        // The five principal parts are fields 0 to 4; the fields under the headings go on from 5.
        const QString field = QStringLiteral("verbo_%1").arg(k);
        QTest::newRow(qPrintable(field)) << field << Origin::Card << QRect(principalFields[k], QSize(1455, 405));
    }

    // Five headings stand in the upper row and three in the lower, 1680 twips apart.
    const QPoint headings[] = {{120, 2160},  {1800, 2160}, {3480, 2160}, {5160, 2160},
                               {6840, 2160}, {120, 4800},  {1800, 4800}, {3480, 4800}};
    for (int t = 0; t < 8; ++t) {
        const QString heading = QStringLiteral("V_TITLE_%1").arg(t);
        QTest::newRow(qPrintable(heading)) << heading << Origin::Card << QRect(headings[t], QSize(1455, 255));
        for (int s = 0; s < 6; ++s) {
            // Six fields follow each heading. The last field of the last heading has t = 7 and s =
            // 5, which gives number 5 + 42 + 5 = 52 at 3480, 4800 + 240 + 1800 = 6840 twips.
            // Fields are 405 high but only 360 apart, so each reaches 45 twips, three pixels at 96
            // dpi, into the next.
            const QString field = QStringLiteral("verbo_%1").arg(5 + 6 * t + s);
            QTest::newRow(qPrintable(field))
                << field << Origin::Card << QRect(headings[t] + QPoint(0, 240 + 360 * s), QSize(1455, 405));
        }
    }
}

void TestLayout::controlsStandAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(Origin, origin);
    QFETCH(QRect, twips);

    QWidget* control = widget(name);
    QVERIFY2(control, qPrintable(name));
    // The fetched value hides the method of the same name, hence "this->".
    QWidget* parent = this->origin(origin);
    // A bordered strip counts its controls' places from inside its border.
    const QPoint inside = origin == Origin::Toolbar || origin == Origin::StatusBar
                              ? static_cast<QFrame*>(parent)->contentsRect().topLeft()
                              : QPoint();
    // mapTo() needs the origin to be an ancestor of the control. It sums the offsets of all the
    // parents between them, so a control nested deeper is still measured from the right corner.
    const QRect actual(control->mapTo(parent, QPoint(0, 0)) - inside, control->size());
    const QString wrong = mismatch(actual, twips);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // A control can have the right geometry and yet be hidden, by itself or through a parent.
    QVERIFY(control->isVisible());
}

void TestLayout::windowClientAreas_data()
{
    // At 96 dpi the one row below means a corner at 96,58 and a size of 586 by 492 pixels.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QRect>("twips");

    // The card's client area, inside its border and caption, in the frame's child area.
    QTest::newRow("frmCard") << "frmCard" << QRect(1440, 870, 8790, 7380);
}

void TestLayout::windowClientAreas()
{
    QFETCH(QString, window);
    QFETCH(QRect, twips);

    // The card's inner widget is measured, so the place includes the thickness of the caption and
    // border around it. A change in either shifts this result even if the child window stays put.
    QWidget* client = m_program->card().widget();
    const QRect actual(client->mapTo(childArea()->viewport(), QPoint(0, 0)), client->size());
    const QString wrong = mismatch(actual, twips);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestLayout::frameFitsTheCardOnTheScreen()
{
    MainWindow& frame = *m_program->frame;
    const QRect screen = frame.screen()->availableGeometry();
    qInfo("screen %dx%d, frame %dx%d", screen.width(), screen.height(), frame.width(), frame.height());
    // frameGeometry() includes the title bar and border that the window system adds; the available
    // geometry leaves out task bars and the like.
    QVERIFY2(screen.contains(frame.frameGeometry()), "the frame runs off the screen");

    // The client area below the menu bar: at least as large as it was designed, its corner where it was designed.
    QWidget* client = frame.centralWidget();
    // In screen coordinates. At 96 dpi the corner is 53,103 and the size 539 by 456 pixels.
    const QRect designed(QPoint(qRound(exactPixels(795)), qRound(exactPixels(1545))),
                         QSize(qRound(exactPixels(8085)), qRound(exactPixels(6840))));
    // What the window's decoration adds to width and height. A small screen leaves that much less
    // for the client area, and the menu bar takes its height on top.
    const QSize border = frame.frameGeometry().size() - frame.size();
    QVERIFY(client->width() >= qMin(designed.width(), screen.width() - border.width()));
    QVERIFY(client->height() >= qMin(designed.height(), screen.height() - border.height() - frame.menuBar()->height()));

    // The whole card shows in the child area, with its caption, close box and "閉じる", unless the screen is too
    // small for it; then the frame takes the whole screen in that direction and the area scrolls.
    const QRect card(m_program->card().mapTo(childArea()->viewport(), QPoint(0, 0)),
                     m_program->card().frameGeometry().size());
    const QRect view = childArea()->viewport()->rect();
    // Both conditions are needed: a visible scroll bar means that the area does not show
    // everything, even where the card's right edge happens to lie within the view.
    const bool wideEnough = card.right() <= view.right() && !childArea()->horizontalScrollBar()->isVisible();
    const bool highEnough = card.bottom() <= view.bottom() && !childArea()->verticalScrollBar()->isVisible();
    // Each direction is judged by itself. A screen wide enough but too low may cut the card at the
    // bottom only, and only when the frame already has the screen's full height.
    QVERIFY2(wideEnough || frame.frameGeometry().width() == screen.width(), "the card is cut on the right");
    QVERIFY2(highEnough || frame.frameGeometry().height() == screen.height(), "the card is cut at the bottom");
    // Where the card does not fit, the frame had to grow to the screen's edges and its designed
    // corner no longer applies.
    if (wideEnough && highEnough) {
        // A frame widened for the table beside the card moves left as far as the screen needs.
        if (tableBesideCard())
            QCOMPARE(client->mapToGlobal(QPoint(0, 0)).y(), designed.top());
        else
            QCOMPARE(client->mapToGlobal(QPoint(0, 0)), designed.topLeft());
        // No larger than the card needs, and the table beside it where the screen has room for both.
        QVERIFY(card.right() >= view.right() - 1 || client->width() == designed.width() || tableBesideCard());
        // Either the card ends at the view's last pixel or the one before it, or the frame kept
        // its designed height. Anything else would be spare room below the card.
        QVERIFY(card.bottom() >= view.bottom() - 1 || client->height() == designed.height());
        // Checked one by one in the view's coordinates, so that each button can be reached without
        // scrolling.
        for (int i = 0; i < CardWindow::ButtonCount; ++i) {
            auto* button = m_program->card().findChild<QPushButton*>(QStringLiteral("cmdSelectCard_%1").arg(i));
            QVERIFY(view.contains(QRect(button->mapTo(childArea()->viewport(), QPoint(0, 0)), button->size())));
        }
    }
}

void TestLayout::tableOpensAtItsPlace()
{
    // The child area lies between the toolbar and the status bar, as wide as the frame's client area.
    const QWidget* toolbar = widget(QStringLiteral("Picture1"));
    const QWidget* statusBar = widget(QStringLiteral("Picture2"));
    // Worked out from the two strips and not from the viewport, which gets smaller when a scroll
    // bar shows.
    const QSize area(m_program->frame->centralWidget()->width(), statusBar->y() - (toolbar->y() + toolbar->height()));
    TableWindow& table = m_program->table();
    QVERIFY(!table.isMinimized());
    const QRect outer(table.mapTo(childArea()->viewport(), QPoint(0, 0)), table.frameGeometry().size());
    qInfo("child area %dx%d, table at %d,%d %dx%d", area.width(), area.height(), outer.x(), outer.y(), outer.width(),
          outer.height());
    // With room for both windows the table starts right of the card; in the other runs it lies at
    // the area's top-left corner, behind the card.
    if (tableBesideCard()) {
        // Card and table both seen whole, side by side, the table to the area's right edge and the card's foot.
        const QRect card(m_program->card().mapTo(childArea()->viewport(), QPoint(0, 0)),
                         m_program->card().frameGeometry().size());
        const QRect view = childArea()->viewport()->rect();
        QVERIFY(view.contains(card));
        QVERIFY(view.contains(outer));
        QVERIFY(!childArea()->horizontalScrollBar()->isVisible() && !childArea()->verticalScrollBar()->isVisible());
        QCOMPARE(outer.top(), 0);
        // The table must begin past the card's last pixel, but no more than 150 twips past it,
        // which is 10 pixels at 96 dpi.
        QVERIFY2(outer.left() > card.right() && outer.left() - card.right() <= qRound(exactPixels(150)),
                 qPrintable(QStringLiteral("card ends at %1, table starts at %2").arg(card.right()).arg(outer.left())));
        QCOMPARE(outer.right(), view.right());
        QCOMPARE(outer.bottom(), card.bottom());
        // However narrow the space beside the card, the table keeps at least the frame's designed
        // width, 539 pixels at 96 dpi.
        QVERIFY(outer.width() >= qRound(exactPixels(8085)));
    } else {
        // The full width and three quarters of the height. In an area 400 pixels high the table
        // may be 299 to 301 high, which covers rounding either way.
        QCOMPARE(outer.topLeft(), QPoint(0, 0));
        QCOMPARE(outer.width(), area.width());
        QVERIFY2(
            std::abs(outer.height() - area.height() * 0.75) <= 1.0,
            qPrintable(QStringLiteral("height %1 of a child area %2 high").arg(outer.height()).arg(area.height())));
    }
    // Caption and border are the window's, the rest is its grid.
    QCOMPARE(table.grid()->geometry(), table.contentsRect());
}

void TestLayout::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("face");
    // The face is what the widget asks for, the substitute is the family the font system actually
    // draws with. Both are checked, because a missing font would otherwise change every width
    // unnoticed.
    QTest::addColumn<QString>("substitute");
    QTest::addColumn<qreal>("pointSize");

    const QString gothic = Fonts::PGothic;
    const QString mincho = Fonts::Mincho;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("cmdSelectForm_%1").arg(i);
        QTest::newRow(qPrintable(name)) << name << gothic << "IPAPGothic" << 9.75;
    }
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("cmdSelectCard_%1").arg(i);
        // The four arrow buttons have 9 points, the two with words 9.75.
        QTest::newRow(qPrintable(name)) << name << gothic << "IPAPGothic" << (i < 4 ? 9.0 : 9.75);
    }
    for (int k = 1; k <= 5; ++k) {
        const QString name = QStringLiteral("Label%1").arg(k);
        QTest::newRow(qPrintable(name)) << name << gothic << "IPAPGothic" << 9.75;
    }
    for (int t = 0; t < 8; ++t) {
        const QString name = QStringLiteral("V_TITLE_%1").arg(t);
        // English puts the long "Remote past (passato remoto)" in the first heading's smaller face.
        const bool small = t == 0 || (Language::shown() == Language::Choice::English && t == 6);
        QTest::newRow(qPrintable(name)) << name << gothic << "IPAPGothic" << (small ? 9.0 : 9.75);
    }
    // The fields take the card's own font; the grid is measured in the table's.
    for (int i : {0, 4, 5, 52}) {
        const QString name = QStringLiteral("verbo_%1").arg(i);
        QTest::newRow(qPrintable(name)) << name << mincho << "IPAMincho" << 9.0;
    }
    QTest::newRow("frmTable") << "frmTable" << mincho << "IPAMincho" << 9.0;
}

void TestLayout::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, face);
    QFETCH(QString, substitute);
    QFETCH(qreal, pointSize);

    QWidget* control = widget(name);
    QVERIFY2(control, qPrintable(name));
    // font() repeats the name that was requested even when no such font is installed; only
    // fontInfo() tells what is really used.
    QCOMPARE(control->font().family(), face);
    QCOMPARE(control->font().pointSizeF(), pointSize);
    const QFontInfo drawn = control->fontInfo();
    QCOMPARE(drawn.family(), substitute);
    // A point is 1/72 inch, so 9 points are 12 pixels at 96 dpi and 9.75 points are 13. At 120 dpi
    // the latter are 16.25, and a whole pixel size can only come within half a pixel of that.
    const qreal exact = pointSize * screenDpi() / 72.0;
    QVERIFY2(std::abs(drawn.pixelSize() - exact) <= 0.5,
             qPrintable(QStringLiteral("%1 pixels for %2 pixels").arg(drawn.pixelSize()).arg(exact)));
}

void TestLayout::colours_data()
{
    QTest::addColumn<QString>("name");
    // In twips from the widget's top-left corner; a negative value counts back from its right or bottom edge.
    QTest::addColumn<QPoint>("twips");
    QTest::addColumn<QColor>("colour");
    // Flat fills are exact; the style shades a button's face a little.
    QTest::addColumn<int>("tolerance");

    const QColor green(128, 255, 128);
    const QColor yellow(255, 255, 128);
    // Between the last button, which ends at 5535 twips, and Picture3, which starts at 6600.
    QTest::newRow("toolbar between the buttons and the emblem") << "Picture1" << QPoint(6000, 240) << green << 0;
    QTest::newRow("Picture3 beside the emblem") << "Picture3" << QPoint(570, 45) << green << 0;
    // Counted from the area's bottom, above a scroll bar the area may show, left of the card.
    QTest::newRow("child area under the table") << "mdiArea" << QPoint(300, -450) << green << 0;
    QTest::newRow("card beside its controls") << "cardFace" << QPoint(60, 500) << green << 0;
    // Inside the outline, which starts at 240,120, but left of and above the first button at
    // 480,240. It shows that the outline is not filled with another colour.
    QTest::newRow("card inside Shape1") << "cardFace" << QPoint(360, 180) << green << 0;
    for (int k = 1; k <= 5; ++k) {
        const QString name = QStringLiteral("Label%1").arg(k);
        // One pixel in from the bottom-right corner at 96 dpi, thus the very last pixel. This also
        // shows that the fill reaches the edges.
        QTest::newRow(qPrintable(name)) << name << QPoint(-15, -15) << yellow << 0;
    }
    for (int t = 0; t < 8; ++t) {
        const QString name = QStringLiteral("V_TITLE_%1").arg(t);
        QTest::newRow(qPrintable(name)) << name << QPoint(-15, -15) << yellow << 0;
    }
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("cmdSelectForm_%1").arg(i);
        // Near the left edge and half way down a button 420 twips high, past the bevel.
        QTest::newRow(qPrintable(name)) << name << QPoint(90, 210) << systemWindowBackground() << 6;
    }
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("cmdSelectCard_%1").arg(i);
        QTest::newRow(qPrintable(name)) << name << QPoint(90, 190) << systemWindowBackground() << 6;
    }
    QTest::newRow("lblRecordNumber") << "lblRecordNumber" << QPoint(30, 30) << systemWindowBackground() << 0;
}

void TestLayout::colours()
{
    QFETCH(QString, name);
    QFETCH(QPoint, twips);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);

    QWidget* control = widget(name);
    QVERIFY2(control, qPrintable(name));
    const QImage image = picture(control);
    // A place of -450 twips is -30 pixels at 96 dpi, so in an image 420 high it means row 390. The
    // sign is tested on the twips, since a small negative value could round to 0.
    auto pixel = [](int twips, int size) {
        const int p = int(std::lround(exactPixels(twips)));
        return twips < 0 ? size + p : p;
    };
    const QPoint at(pixel(twips.x(), image.width()), pixel(twips.y(), image.height()));
    // Guards the pixel read: a widget smaller than expected would put the place outside its
    // picture.
    QVERIFY(image.rect().contains(at));
    const QColor seen = image.pixelColor(at);
    // The channel that differs most decides. With a tolerance of 6, a white face may be shaded
    // down to 249 in each channel but no further.
    const int off = qMax(qMax(std::abs(seen.red() - colour.red()), std::abs(seen.green() - colour.green())),
                         std::abs(seen.blue() - colour.blue()));
    QVERIFY2(off <= tolerance,
             qPrintable(
                 QStringLiteral("%1 at %2,%3, wanted %4").arg(seen.name()).arg(at.x()).arg(at.y()).arg(colour.name())));
}

void TestLayout::outlinesShowAllRound_data()
{
    QTest::addColumn<QString>("name");
    // "client" stands for the frame's central widget and is not looked up as a name; other values
    // are object names.
    QTest::addColumn<QString>("canvas");

    // Each strip's single-line border stays whole around the controls inside it.
    QTest::newRow("Picture1") << "Picture1"
                              << "client";
    QTest::newRow("Picture2") << "Picture2"
                              << "client";
    // The outline around the card's buttons.
    QTest::newRow("Shape1") << "Shape1"
                            << "cardFace";
}

void TestLayout::outlinesShowAllRound()
{
    QFETCH(QString, name);
    QFETCH(QString, canvas);

    QWidget* outlined = widget(name);
    QWidget* drawing = canvas == QLatin1String("client") ? m_program->frame->centralWidget() : widget(canvas);
    QVERIFY(outlined && drawing);
    // The picture is of the surface around the outline, not of the outlined widget alone. A
    // neighbour that paints over the border then shows up as missing pixels.
    const QImage image = picture(drawing);
    const QRect ring(outlined->mapTo(drawing, QPoint(0, 0)), outlined->size());
    // The outermost pixels on all four sides. Corners are listed twice, so a missing corner counts
    // as two in the message.
    QVector<QPoint> ringPixels;
    for (int x = ring.left(); x <= ring.right(); ++x)
        ringPixels << QPoint(x, ring.top()) << QPoint(x, ring.bottom());
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        ringPixels << QPoint(ring.left(), y) << QPoint(ring.right(), y);
    int wrong = 0;
    QPoint first;
    for (const QPoint& at : ringPixels) {
        // The order of the conditions matters: the count goes up only for a pixel that lies in the
        // picture and has the wrong colour, and the place is kept only while the count was still
        // 0. Pixels beyond the picture are passed over.
        if (image.rect().contains(at) && image.pixelColor(at) != systemWindowText() && !wrong++)
            first = at;
    }
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels of the outline %2,%3 %4x%5 are not drawn, first at %6,%7")
                                        .arg(wrong)
                                        .arg(ring.x())
                                        .arg(ring.y())
                                        .arg(ring.width())
                                        .arg(ring.height())
                                        .arg(first.x())
                                        .arg(first.y())));
}

void TestLayout::emblemAtTheTopLeft_data()
{
    // These places are in pixels and not in twips, so the emblem must have the same size at every
    // dpi. The rows put it in columns 0 to 31 with its frame from row 6 to row 25.
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");

    // The fill of Picture3, which must show through where the emblem is transparent and go on
    // right beside it.
    const QColor green(128, 255, 128);
    QTest::newRow("transparent rows above") << QPoint(16, 5) << green;
    QTest::newRow("frame, top-left corner") << QPoint(0, 6) << QColor(Qt::black);
    QTest::newRow("green band") << QPoint(5, 15) << QColor(0, 128, 0);
    QTest::newRow("white band") << QPoint(15, 15) << QColor(Qt::white);
    QTest::newRow("red band") << QPoint(25, 15) << QColor(255, 0, 0);
    QTest::newRow("frame, bottom-right corner") << QPoint(31, 25) << QColor(Qt::black);
    QTest::newRow("transparent rows below") << QPoint(16, 26) << green;
    QTest::newRow("right of the emblem") << QPoint(32, 15) << green;
}

void TestLayout::emblemAtTheTopLeft()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);

    const QImage image = picture(widget(QStringLiteral("Picture3")));
    QCOMPARE(image.pixelColor(pixel), colour);
}

void TestLayout::captionsShowWhole_data()
{
    QTest::addColumn<QString>("name");
    // The caption as it should break into lines. Only the ink is compared, so a list must hold
    // exactly the lines that are seen, one entry for each.
    QTest::addColumn<QStringList>("lines");

    const bool english = Language::shown() == Language::Choice::English;
    auto add = [](const QString& name, const QStringList& lines) { QTest::newRow(qPrintable(name)) << name << lines; };
    const QList<QStringList> toolbar =
        english ? QList<QStringList>{{"Verb List"}, {"Show Card"}, {"New Verb"}, {"Exit"}}
                : QList<QStringList>{{"活用形一覧"}, {"活用形表示"}, {"活用形登録"}, {"終了"}};
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("cmdSelectForm_%1").arg(i), toolbar[i]);
    const QList<QStringList> buttons = {{"|<<"}, {"<"}, {">"}, {">>|"}};
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("cmdSelectCard_%1").arg(i), buttons[i]);
    add("cmdSelectCard_4", {english ? "Revert" : "元に戻す"});
    add("cmdSelectCard_5", {english ? "Close" : "閉じる"});
    // Label5 is two lines high in both languages, and wraps "ジェルン    デイオ" at its spaces; in English the two
    // participles take two lines as well.
    const QList<QStringList> labels =
        english ? QList<QStringList>{{"Infinitive"},
                                     {"Past", "participle"},
                                     {"Present", "participle"},
                                     {"Auxiliary"},
                                     {"Gerund"}}
                : QList<QStringList>{{"不定法"}, {"過去分詞"}, {"現在分詞"}, {"助動詞"}, {"ジェルン", "デイオ"}};
    for (int k = 0; k < 5; ++k)
        add(QStringLiteral("Label%1").arg(k + 1), labels[k]);
    const QList<QStringList> headings =
        english
            ? QList<QStringList>{{"Indicative", "present"},
                                 {"Imperfect"},
                                 {"Future"},
                                 {"Subjunctive", "present"},
                                 {"Subjunctive", "imperfect"},
                                 {"Conditional"},
                                 {"Remote past", "(passato remoto)"},
                                 {"Imperative"}}
            : QList<QStringList>{{"直説法（現在）"},   {"直説法（半過去）"}, {"直説法（未来）"},   {"接続法（現在）"},
                                 {"接続法（半過去）"}, {"条件法（現在）"},   {"直説法（遠過去）"}, {"命令法"}};
    for (int t = 0; t < 8; ++t)
        add(QStringLiteral("V_TITLE_%1").arg(t), headings[t]);
}

void TestLayout::captionsShowWhole()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);

    QWidget* control = widget(name);
    QVERIFY2(control, qPrintable(name));
    // A button's bevel is no text.
    const int bevel = qobject_cast<QPushButton*>(control) ? 3 : 0;
    // Resizes the real control, takes its picture and puts the size back, so that tests after this
    // one find the control at its place. The bevel is cut off on all sides before ink is counted.
    auto inkAtSize = [control, bevel](const QSize& size) {
        const QSize before = control->size();
        control->resize(size);
        const QImage image = picture(control);
        control->resize(before);
        return inkOf(image, image.rect().adjusted(bevel, bevel, -bevel, -bevel));
    };
    // Only counts and widths are compared between the two pictures. The text may stand at another
    // height in the taller control, so the position of its ink says nothing.
    const Ink ink = inkAtSize(control->size());
    // Three times as high, nothing is cut at the bottom.
    const Ink uncut = inkAtSize(QSize(control->width(), control->height() * 3));

    int widest = 0;
    int rows = 0;
    // The widest line sets the expected width and the heights of all the lines add up to the
    // expected rows. Blank rows between lines are in neither figure.
    for (const QString& line : lines) {
        const QSize free = freeInkSize(line, control->font());
        widest = qMax(widest, free.width());
        rows += free.height();
    }
    const QString seen = QStringLiteral("ink %1x%2 in %3 rows (%4 uncut) in %5x%6; lines drawn alone %7 wide, %8 rows")
                             .arg(ink.box.width())
                             .arg(ink.box.height())
                             .arg(ink.rows)
                             .arg(uncut.rows)
                             .arg(control->width())
                             .arg(control->height())
                             .arg(widest)
                             .arg(rows);
    // Lines set closer than their font's spacing (CaptionLabel) take fewer rows than uncut, but each line's ink
    // still shows whole.
    QVERIFY2(ink.rows == uncut.rows || (lines.size() > 1 && ink.rows >= rows), qPrintable(seen));
    // Cut at the right the text is narrower than drawn alone; one line fewer than wanted is wider. A pixel either
    // way at 96 dpi, as many at higher densities.
    const int slack = qMax(1, int(std::lround(screenDpi() / 96)));
    // If "Past participle" stayed on one line, its ink would be much wider than "participle"
    // alone, so this check also proves where the line breaks.
    QVERIFY2(std::abs(ink.box.width() - widest) <= slack, qPrintable(seen));
    // One row may be missing, since the edge of a glyph can fall a little differently on the
    // widget than in the text drawn alone.
    QVERIFY2(ink.rows >= rows - 1, qPrintable(seen));
}

void TestLayout::captionsStayOnTheCard()
{
    if (Language::shown() != Language::Choice::English)
        QSKIP("The Japanese card keeps its original rectangles, whose headings reach a pixel into their first field");
    QWidget* card = origin(Origin::Card);
    QList<QWidget*> captions;
    for (int k = 1; k <= 5; ++k)
        captions << widget(QStringLiteral("Label%1").arg(k));
    for (int t = 0; t < 8; ++t)
        captions << widget(QStringLiteral("V_TITLE_%1").arg(t));
    // The captions are in this list too, so they are checked against each other as well as against
    // fields, buttons and outline.
    QList<QWidget*> others = captions;
    // 5 principal parts and 8 headings with 6 fields each make 53.
    for (int i = 0; i < 53; ++i)
        others << widget(QStringLiteral("verbo_%1").arg(i));
    for (int i = 0; i < 6; ++i)
        others << widget(QStringLiteral("cmdSelectCard_%1").arg(i));
    others << widget(QStringLiteral("Shape1"));
    for (QWidget* caption : captions) {
        QVERIFY(caption);
        // geometry() counts from the parent, so this comparison and the one below hold as long as
        // all these widgets are children of the card's inner widget.
        QVERIFY2(card->rect().contains(caption->geometry()), qPrintable(caption->objectName()));
        for (QWidget* other : others) {
            QVERIFY(other);
            if (other != caption)
                QVERIFY2(!caption->geometry().intersects(other->geometry()),
                         qPrintable(caption->objectName() + QStringLiteral(" covers ") + other->objectName()));
        }
    }
}

void TestLayout::recordNumberCentred_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("one digit") << "1";
    QTest::newRow("the highest record number") << "32767";
}

void TestLayout::recordNumberCentred()
{
    QFETCH(QString, text);

    auto* label = qobject_cast<QLabel*>(widget(QStringLiteral("lblRecordNumber")));
    QVERIFY(label);
    const QString before = label->text();
    // Goes through the frame's own method, so the text is set the way the program sets it. The old
    // text is put back before any check, because a failing check leaves the function at once.
    m_program->frame->setRecordLabel(text);
    const QImage image = picture(label);
    m_program->frame->setRecordLabel(before);

    const Ink ink = inkOf(image, image.rect());
    // Without ink the box has no edges, and the two margins below would mean nothing.
    QVERIFY(ink.box.isValid());
    // A number cut at both sides could still look centred, so its full width is checked first.
    QVERIFY(std::abs(ink.box.width() - freeInkSize(text, label->font()).width()) <= 1);
    const qreal left = ink.box.left();
    // Counts the blank pixels after the ink. In a label 49 pixels wide with ink from 10 to 37
    // there are 10 on the left and 49 - 1 - 37 = 11 on the right, which passes.
    const qreal right = image.width() - 1 - ink.box.right();
    QVERIFY2(std::abs(left - right) <= 2.0,
             qPrintable(QStringLiteral("%1 pixels left, %2 right").arg(left).arg(right)));
}

void TestLayout::tableTextsShowWhole_data()
{
    // Row 0 holds the headings and column 0 the numbers, so the first verb is row 1.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    const char* headings[] = {"番号", "動詞（不定形）", "過去分詞", "現在分詞", "助動詞", "ジェルンディオ"};
    for (int c = 0; c < 6; ++c)
        QTest::newRow(headings[c]) << 0 << c << QString::fromUtf8(headings[c]);
    // Row 4 comes right after the three verbs.
    QTest::newRow("new-entry row") << 4 << 1 << QStringLiteral("[新規登録]");
    QTest::newRow("record number") << 2 << 0 << " 2";
    QTest::newRow("past participle") << 2 << 2 << "creduto";
}

void TestLayout::tableTextsShowWhole()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    QTableView* grid = m_program->table().grid();
    // Makes sure that the cell holds the expected text before its picture is judged. Blanks at the
    // ends are left out of the comparison, as they pad the record numbers.
    QCOMPARE(m_program->table().cellText(row, column).trimmed(), text.trimmed());

    // The view's heading row and number column are its headers; its corner is the heading of column 0.
    QWidget* surface = nullptr;
    QRect cell;
    if (row == 0 && column == 0) {
        // The corner is a button that the table view creates itself, without a name to search for.
        // Looking only at direct children keeps buttons further down from being found instead.
        surface = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(surface);
        cell = surface->rect();
    } else if (row == 0) {
        // Scrolling to a cell of the column moves the header along with it, so the section is in
        // view before its position is read.
        grid->scrollTo(grid->model()->index(0, column - 1));
        QHeaderView* header = grid->horizontalHeader();
        surface = header->viewport();
        cell = QRect(header->sectionViewportPosition(column - 1), 0, header->sectionSize(column - 1), header->height());
    } else if (column == 0) {
        QHeaderView* header = grid->verticalHeader();
        surface = header->viewport();
        cell = QRect(0, header->sectionViewportPosition(row - 1), header->width(), header->sectionSize(row - 1));
    } else {
        // The model knows neither heading row nor number column, so both counts drop by one:
        // "creduto" in row 2, column 2 is the model's cell 1,1.
        const QModelIndex index = grid->model()->index(row - 1, column - 1);
        grid->scrollTo(index);
        surface = grid->viewport();
        // Read only after scrollTo(), because the rectangle depends on how far the view is
        // scrolled.
        cell = grid->visualRect(index);
    }
    // The cell must be wholly in view: this proves that nothing cuts it and keeps the pixel reads
    // inside the picture.
    QVERIFY(surface->rect().contains(cell));
    const QImage image = picture(surface);
    // One pixel less on each side keeps the grid lines from counting as ink.
    const Ink ink = inkOf(image, cell.adjusted(1, 1, -1, -1));
    const QSize free = freeInkSize(text, surface->font());
    QVERIFY2(std::abs(ink.box.width() - free.width()) <= 1 && ink.rows >= free.height() - 1,
             qPrintable(QStringLiteral("ink %1x%2 in a cell %3x%4; whole text %5x%6")
                            .arg(ink.box.width())
                            .arg(ink.rows)
                            .arg(cell.width())
                            .arg(cell.height())
                            .arg(free.width())
                            .arg(free.height())));
    // Back to the first column, so that the next row of data starts from the same view.
    grid->horizontalScrollBar()->setValue(0);
}

void TestLayout::fieldsTakeAnInputMethod_data()
{
    QTest::addColumn<int>("index");

    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        QTest::newRow(qPrintable(QStringLiteral("verbo_%1").arg(i))) << i;
}

void TestLayout::fieldsTakeAnInputMethod()
{
    QFETCH(int, index);

    QLineEdit* field = m_program->field(index);
    // Focus that comes with the Tab key would select the whole text; with the mouse it does not.
    field->setFocus(Qt::MouseFocusReason);
    // Input methods talk to the application's focus object, so the query below is only meaningful
    // if that is this field.
    QCOMPARE(QGuiApplication::focusObject(), field);
    // What the platform's input method asks before it switches itself on for the focused control.
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    QVERIFY(query.value(Qt::ImEnabled).toBool());
    const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    // Hints by which a field declares itself a password, a number or otherwise limited to certain
    // characters. An input method may stay off for these, and kanji could not be entered.
    const Qt::InputMethodHints closed = Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhLatinOnly |
                                        Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhUppercaseOnly |
                                        Qt::ImhLowercaseOnly | Qt::ImhDialableCharactersOnly |
                                        Qt::ImhEmailCharactersOnly | Qt::ImhUrlCharactersOnly;
    // No hint of that set may be present; others are allowed.
    QCOMPARE(hints & closed, Qt::InputMethodHints());
    QVERIFY(!field->isReadOnly());
}

void TestLayout::compositionInAField_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty card of a new file") << QByteArray() << 0 << "活用";
    // The committed text goes in at the caret, so it stands before what the field already holds.
    QTest::newRow("infinitive of a stored verb, caret at its start")
        << threeVerbs() << 0 << QStringLiteral("活用parlare");
    QTest::newRow("imperative slot") << threeVerbs() << 52 << QStringLiteral("活用parl-47");
}

void TestLayout::compositionInAField()
{
    QFETCH(QByteArray, file);
    QFETCH(int, index);
    QFETCH(QString, expected);

    // A caret that blinks would change the field's picture by itself.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // A program of its own, since this test types into a field. The shared one keeps its contents.
    Program p;
    QVERIFY(p.start(file));
    p.card().loadAndShow(WindowState::Normal);
    QTest::qWait(10);
    // Drops any message shown during the start, so that the last check sees only those caused by
    // the composition.
    p.boxes.shown.clear();
    QLineEdit* field = p.field(index);
    field->setFocus(Qt::MouseFocusReason);
    // The caret is put at the start explicitly, because the expected text and the final caret
    // position both count from there.
    field->setCursorPosition(0);
    QCOMPARE(QGuiApplication::focusObject(), field);
    const QString before = field->text();
    const QByteArray bytesBefore = p.fileBytes();
    // Taken with focus and caret already in place, so that the composition is the only thing left
    // that can change the picture.
    const QImage unchanged = picture(field);

    // The input method sends what is being composed, then what the user settles on.
    QInputMethodEvent preedit(QStringLiteral("あ"), {{QInputMethodEvent::Cursor, 1, 1, QVariant()}});
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &preedit);
    // Text still being composed is drawn in the field but is not part of its text yet.
    QCOMPARE(field->text(), before);
    QVERIFY2(picture(field) != unchanged, "the composition is not shown in the field");

    // Enter while composing reaches the field, and neither moves the focus nor changes anything.
    QSignalSpy entered(field, &QLineEdit::returnPressed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(QApplication::focusWidget(), field);

    QInputMethodEvent commit;
    // The commit event has no composition text of its own, so it ends the composition as it
    // inserts the final text.
    commit.setCommitString(QStringLiteral("活用"));
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    QCOMPARE(field->text(), expected);
    // Two characters went in at position 0, which leaves the caret behind them and before the old
    // text.
    QCOMPARE(field->cursorPosition(), 2);
    QCOMPARE(QApplication::focusWidget(), field);
    // Entering text changes the field only; the file stays as it was, and no message box comes up.
    QCOMPARE(p.fileBytes(), bytesBefore);
    QCOMPARE(p.boxes.shown, QStringList{});
}

// The macro's main() creates the application before the test object, which the widgets need. The
// moc output has to be included after it because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
