// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "practicestatswindow.h"
#include "practicewindow.h"
#include "searchwindow.h"
#include "windowplaces.h"

#include <QMdiArea>
#include <QScreen>
#include <QSettings>

class TestWindowPlaces : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void keptInTheUsersConfiguration();
    void withNoneKeptEverythingStaysAsItWas();
    void placesComeBackAtTheNextStart();
    void maximisedFrameComesBackMaximised();
    void minimisedWindowKeepsItsLastPlace();
    void placesFromALargerScreenFitThisOne_data();
    void placesFromALargerScreenFitThisOne();

private:
    QString settingsFile() const { return m_config.filePath(QStringLiteral("quindara/windows.conf")); }
    // The windows as the user sees them: the frame, then each child window's normal place.
    static QList<QRect> places(Program& p);

    QTemporaryDir m_config;
};

void TestWindowPlaces::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Before the first QSettings of the process, which reads it once.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestWindowPlaces::init()
{
    QFile::remove(settingsFile());
}

QList<QRect> TestWindowPlaces::places(Program& p)
{
    p.card().loadAndShow(WindowState::Normal);
    return {p.frame->geometry(), p.table().geometry(), p.card().geometry()};
}

void TestWindowPlaces::keptInTheUsersConfiguration()
{
    // Outlives the frame, which tells it of every move.
    WindowPlaces kept;
    Program p;
    QCOMPARE(kept.fileName(), settingsFile());
    p.places = &kept;
    QVERIFY(p.start(threeVerbs()));
    const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    p.frame->savePlaces();
    QVERIFY(QFileInfo::exists(settingsFile()));
    // Nothing beside the data file.
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

void TestWindowPlaces::withNoneKeptEverythingStaysAsItWas()
{
    QList<QRect> plain;
    {
        Program p;
        QVERIFY(p.start(threeVerbs()));
        plain = places(p);
    }
    // Outlives the frame, which tells it of every move.
    WindowPlaces kept;
    Program p;
    p.places = &kept;
    QVERIFY(p.start(threeVerbs()));
    QCOMPARE(places(p), plain);
}

void TestWindowPlaces::placesComeBackAtTheNextStart()
{
    QRect frame;
    const QRect table(20, 30, 400, 250);
    QPoint card;
    const QRect search(100, 50, 350, 200);
    const QRect record(70, 40, 420, 320);
    QRect practice;
    {
        // Outlives the frame, which tells it of every move.
        WindowPlaces kept;
        Program p;
        p.places = &kept;
        QVERIFY(p.start(threeVerbs()));
        // Wide enough for the card at its new place, still on the screen.
        frame = p.frame->geometry().translated(-30, -40).adjusted(0, 0, 40, 0);
        QVERIFY(p.frame->screen()->availableGeometry().contains(frame));
        p.frame->setGeometry(frame);
        p.table().setGeometry(table);
        p.card().loadAndShow(WindowState::Normal);
        // Right of its first place by as much as the frame has grown.
        card = QPoint(p.card().x() + 30, 0);
        p.card().move(card);
        p.frame->showSearch();
        p.frame->searchWindow()->setGeometry(search);
        p.frame->showPracticeRecord();
        QVERIFY(p.frame->practiceRecordWindow());
        p.frame->practiceRecordWindow()->setGeometry(record);
        p.frame->showPractice();
        QVERIFY(p.frame->practiceWindow());
        practice = p.frame->practiceWindow()->geometry().translated(5, 7);
        p.frame->practiceWindow()->setGeometry(practice);
        QCOMPARE(p.frame->geometry(), frame);
        p.frame->savePlaces();
    }
    // Outlives the frame, which tells it of every move.
    WindowPlaces kept;
    Program p;
    p.places = &kept;
    QVERIFY(p.start(threeVerbs()));
    QCOMPARE(p.frame->geometry(), frame);
    QCOMPARE(p.table().geometry(), table);
    // The card comes up minimised beside stored verbs; shown, it is where it was.
    QVERIFY(p.card().isMinimized());
    p.card().loadAndShow(WindowState::Normal);
    QCOMPARE(p.card().pos(), card);
    p.frame->showSearch();
    QCOMPARE(p.frame->searchWindow()->geometry(), search);
    p.frame->showPracticeRecord();
    QCOMPARE(p.frame->practiceRecordWindow()->geometry(), record);
    p.frame->showPractice();
    QCOMPARE(p.frame->practiceWindow()->geometry(), practice);
}

void TestWindowPlaces::maximisedFrameComesBackMaximised()
{
    QRect normal;
    {
        // Outlives the frame, which tells it of every move.
        WindowPlaces kept;
        Program p;
        p.places = &kept;
        QVERIFY(p.start(threeVerbs()));
        normal = p.frame->geometry();
        p.frame->showMaximized();
        QTRY_VERIFY(p.frame->isMaximized());
        p.frame->savePlaces();
    }
    // Outlives the frame, which tells it of every move.
    WindowPlaces kept;
    Program p;
    p.places = &kept;
    QVERIFY(p.start(threeVerbs()));
    QVERIFY(p.frame->isMaximized());
    // Where it goes back to when it is no longer maximised.
    QCOMPARE(p.frame->normalGeometry(), normal);
}

// A window minimised at the end comes back where it last was in its normal state, not at its icon's place.
void TestWindowPlaces::minimisedWindowKeepsItsLastPlace()
{
    const QRect table(30, 20, 380, 240);
    {
        // Outlives the frame, which tells it of every move.
        WindowPlaces kept;
        Program p;
        p.places = &kept;
        QVERIFY(p.start(threeVerbs()));
        p.table().setGeometry(table);
        p.table().loadAndShow(WindowState::Minimized);
        QVERIFY(p.table().isMinimized());
        QVERIFY(p.table().geometry() != table);
        p.frame->savePlaces();
    }
    // Outlives the frame, which tells it of every move.
    WindowPlaces kept;
    Program p;
    p.places = &kept;
    QVERIFY(p.start(threeVerbs()));
    QCOMPARE(p.table().geometry(), table);
}

void TestWindowPlaces::placesFromALargerScreenFitThisOne_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("table");
    QTest::newRow("past the right and bottom edges") << QRect(2400, 1500, 1200, 900) << QRect(1800, 1200, 700, 500);
    QTest::newRow("larger than the screen") << QRect(0, 0, 3000, 2000) << QRect(0, 0, 2500, 1800);
    QTest::newRow("left of and above it") << QRect(-1500, -900, 600, 400) << QRect(-400, -300, 300, 200);
}

// Places kept on a screen larger than the one there now (or another screen, gone since) come back inside it.
void TestWindowPlaces::placesFromALargerScreenFitThisOne()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, table);
    {
        // Outlives the frame, which tells it of every move.
        WindowPlaces kept;
        Program p;
        p.places = &kept;
        QVERIFY(p.start(threeVerbs()));
        p.frame->setGeometry(frame);
        p.frame->savePlaces();
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("windows/frmTable"), table);
    }
    // Outlives the frame, which tells it of every move.
    WindowPlaces kept;
    Program p;
    p.places = &kept;
    QVERIFY(p.start(threeVerbs()));
    const QRect screen = p.frame->screen()->availableGeometry();
    QVERIFY2(screen.contains(p.frame->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                       .arg(p.frame->frameGeometry().x())
                                                                       .arg(p.frame->frameGeometry().y())
                                                                       .arg(p.frame->frameGeometry().width())
                                                                       .arg(p.frame->frameGeometry().height())));
    QTRY_VERIFY(p.table().isVisible());
    const QRect area(QPoint(0, 0), p.frame->mdiArea()->viewport()->size());
    QVERIFY(area.contains(p.table().geometry()));
}

QTEST_MAIN(TestWindowPlaces)
#include "tst_windowplaces.moc"
