// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "messages.h"
#include "typing.h"

#include <QAction>
#include <QMdiArea>
#include <QTableView>

namespace {

// The area's own idea of the active window, which may be null. It is kept apart from frontWindow
// below because being active and being stacked on top are two facts, and the tests compare both.
QMdiSubWindow* activeWindow(Program& p)
{
    return p.frame->mdiArea()->activeSubWindow();
}

// The window the user sees in front: the last one the area stacks, of those not minimised.
QMdiSubWindow* frontWindow(Program& p)
{
    // Stays null when no window is both visible and unminimised, so a caller that reads the
    // result's name needs such a window to exist.
    QMdiSubWindow* front = nullptr;
    // StackingOrder lists windows from the bottom up, so the loop runs to the end and each later
    // match replaces the one before.
    for (QMdiSubWindow* window : p.frame->mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
        if (window->isVisible() && !window->isMinimized())
            front = window;
    }
    return front;
}

// Asks the icon for a pixmap of exactly the file's size, so an icon with several sizes can be
// checked one size at a time. Both sides are brought to ARGB32 because QImage's comparison also
// looks at the pixel format, not just at the picture.
bool sameImage(const QIcon& icon, const QString& file)
{
    const QImage wanted(file);
    return icon.pixmap(wanted.size()).toImage().convertToFormat(QImage::Format_ARGB32) ==
           wanted.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each test builds its own Program on the three-verb data, so no window order, focus or queued
// answer carries over from one test to the next.
class TestInFront : public QObject {
    Q_OBJECT

private slots:
    void commandShowsWhatItActsOn_data();
    void commandShowsWhatItActsOn();
    void minimisingActivatesNothing();
    void frameAndTableCarryTheEmblem();
    void aboutTellsVersionFileAndLicence();
};

void TestInFront::commandShowsWhatItActsOn_data()
{
    // Holds a menu action's name, or one of the two markers ">" and "Enter", which the test turns
    // into a card step and a key press.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("cardBefore");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("keyboard");

    // Each starts with the other window in front and the keyboard in it.
    QTest::newRow("活用形一覧 over the card") << "mnuVT" << true << "frmTable"
                                              << "grdTable";
    QTest::newRow("活用形表示 over the table") << "mnuVC" << false << "frmCard"
                                               << "verbo_0";
    QTest::newRow("活用形登録 over the table") << "mnuIC" << false << "frmCard"
                                               << "verbo_0";
    QTest::newRow("規則活用を入力 over the table") << "mnuIR" << false << "frmCard"
                                                   << "verbo_0";
    QTest::newRow("> answered はい, table in front") << ">" << false << "frmCard"
                                                     << "verbo_0";
    QTest::newRow("Enter on a row") << "Enter" << false << "frmCard"
                                    << "verbo_0";
    QTest::newRow("次の活用形 with the table in front") << "mnuMN" << false << "frmCard"
                                                        << "verbo_0";
}

// Puts the window that the command does not act on in front, runs the command, then checks the
// active window, the stacking and the keyboard focus separately.
void TestInFront::commandShowsWhatItActsOn()
{
    QFETCH(QString, command);
    QFETCH(bool, cardBefore);
    QFETCH(QString, window);
    QFETCH(QString, keyboard);

    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    if (cardBefore)
        p.card().activate();
    else
        p.table().activate();
    // Checks the starting point: without it a row could pass because the wanted window was in
    // front already. The cast gives both branches of the conditional one pointer type.
    QCOMPARE(frontWindow(p), cardBefore ? static_cast<QMdiSubWindow*>(&p.card()) : &p.table());

    if (command == QLatin1String(">")) {
        p.controller().loadRecord(3);
        // The answer has to be queued before the step, since the question comes up inside
        // selectCard. Answered yes at record 3, the step ends on record 4.
        p.boxes.answers = {true};
        p.card().selectCard(CardWindow::Next);
        QCOMPARE(p.label(), QStringLiteral("4"));
    } else if (command == QLatin1String("Enter")) {
        QTableView* grid = p.table().grid();
        // Model rows count from 0 and records from 1, so row 1 opens record 2.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(p.label(), QStringLiteral("2"));
    } else {
        // This command alone is run with a new verb put in field 0 first; the others find the card
        // as it was loaded.
        if (command == QLatin1String("mnuIR"))
            p.field(0)->setText(QStringLiteral("amare"));
        trigger(*p.frame, command);
    }

    QCOMPARE(activeWindow(p)->objectName(), window);
    QCOMPARE(frontWindow(p)->objectName(), window);
    // Focus may arrive only after events are processed, and focusWidget() is null until then; the
    // next line reads through that pointer.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget(); }));
    QCOMPARE(QApplication::focusWidget()->objectName(), keyboard);
}

// Covers both ways the card becomes minimised: by its own button, and by being loaded in that
// state. Neither may take activation from the table.
void TestInFront::minimisingActivatesNothing()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    p.table().activate();
    // "閉じる" minimises the card: the table stays the active window with the keyboard.
    p.card().activate();
    click(p.card(), QStringLiteral("cmdSelectCard_5"));
    QVERIFY(p.card().isMinimized());
    QCOMPARE(activeWindow(p), &p.table());
    p.card().loadAndShow(WindowState::Minimized);
    QCOMPARE(activeWindow(p), &p.table());
    QCOMPARE(QApplication::focusWidget(), p.table().grid());
}

// Both sizes are compared because an icon holding only one of them would be scaled for the other
// and no longer match its file.
void TestInFront::frameAndTableCarryTheEmblem()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QVERIFY(sameImage(p.frame->windowIcon(), QStringLiteral(":/icons/emblem-32.xpm")));
    QVERIFY(sameImage(p.frame->windowIcon(), QStringLiteral(":/icons/emblem-16.xpm")));
    QVERIFY(sameImage(p.table().windowIcon(), QStringLiteral(":/icons/emblem-32.xpm")));
    QVERIFY(sameImage(p.table().windowIcon(), QStringLiteral(":/icons/emblem-16.xpm")));
    // The card keeps its own picture.
    QVERIFY(sameImage(p.card().windowIcon(), QStringLiteral(":/icons/card.xpm")));
}

void TestInFront::aboutTellsVersionFileAndLicence()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuHA"));
    // Comes before the text check because shown[0] needs an entry; a failed QCOMPARE leaves the
    // test here.
    QCOMPARE(p.boxes.shown.size(), 1);
    QCOMPARE(p.boxes.shown[0],
             QStringLiteral("Quindara 1.0.0\nイタリア語動詞の活用表\n\nデータファイル: %1\n\n"
                            "ライセンス: GNU General Public License 2.0 以降 (GPL-2.0-or-later)\n\n表示言語: 日本語")
                 .arg(QDir::toNativeSeparators(p.path(QStringLiteral("morvane.dat")))));
    // It changes nothing.
    QCOMPARE(p.fileBytes(), threeVerbs());
    QCOMPARE(p.label(), QStringLiteral("1"));
}

// Supplies a main with the QApplication that widgets need. The moc include after it is required
// because a Q_OBJECT class is defined in this source file itself.
QTEST_MAIN(TestInFront)
#include "tst_infront.moc"
