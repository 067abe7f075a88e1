// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "compoundwindow.h"
#include "fieldheadings.h"
#include "typing.h"

#include <QClipboard>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>

// 表示 → 複合時制: the card's verb's compound tenses beside the card, following it as it moves and is typed in.
class TestCompoundWindow : public QObject {
    Q_OBJECT

private slots:
    void showsTheCardsVerbBesideIt();
    // Qt Test runs the _data function first, then the test of the same name once for each row it
    // added.
    void followsTheCardAsItMovesAndIsTyped_data();
    void followsTheCardAsItMovesAndIsTyped();
    void withoutAnAuxiliaryItSaysWhatIsMissing_data();
    void withoutAnAuxiliaryItSaysWhatIsMissing();
    void readOnlyAndCopied();
    void closedWithItsCloseBoxAndOpenedAgain();
};

namespace {

// Field numbers within a record, as p.field() takes them. The infinitive is 0.
constexpr int Participle = 1;
constexpr int Auxiliary = 3;

// Also used when the window already exists: the menu command then shows the same object again.
CompoundWindow* openCompound(Program& p)
{
    trigger(*p.frame, QStringLiteral("mnuVP"));
    return p.frame->compoundWindow();
}

// Each tense's cells io to loro, joined by "|".
QString column(CompoundWindow* window, int tense)
{
    // Six empty cells still give the five separators, "|||||", which is how an empty tense is
    // recognised.
    QStringList cells;
    for (int s = 0; s < VerbRecord::SlotCount; ++s)
        cells << window->cell(tense, s)->text();
    return cells.join(u'|');
}

} // namespace

void TestCompoundWindow::showsTheCardsVerbBesideIt()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The card is shown at normal size first, because its geometry is compared with the window's
    // further down.
    p.card().loadAndShow(WindowState::Normal);
    CompoundWindow* window = openCompound(p);
    QVERIFY(window && window->isVisible());
    QCOMPARE(p.frame->mdiArea()->activeSubWindow(), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("複合時制 — parlare"));
    QCOMPARE(column(window, 0), QStringLiteral("ho parlato|hai parlato|ha parlato|abbiamo parlato|avete parlato|"
                                               "hanno parlato"));
    // Tense 2 joins the passato remoto of avere to the participle, so irregular forms such as
    // "ebbi" are covered too.
    QCOMPARE(column(window, 2),
             QStringLiteral("ebbi parlato|avesti parlato|ebbe parlato|avemmo parlato|aveste parlato|ebbero parlato"));
    QCOMPARE(window->infinitiveCell()->text(), QStringLiteral("avere parlato"));
    QCOMPARE(window->gerundCell()->text(), QStringLiteral("avendo parlato"));
    QVERIFY(!window->notice()->isVisible());
    for (int t = 0; t < 7; ++t) {
        auto* heading = window->findChild<QLabel*>(QStringLiteral("lblCompoundTense_%1").arg(t));
        QVERIFY(heading && heading->isVisible());
        QCOMPARE(heading->text(), FieldHeadings::compoundTense(t));
        // Every form is seen whole.
        for (int s = 0; s < VerbRecord::SlotCount; ++s) {
            QLineEdit* cell = window->cell(t, s);
            QVERIFY(cell->isVisible());
            // Measured in the cell's own font. The text must be strictly narrower than the cell,
            // so an equal width fails.
            QVERIFY(cell->fontMetrics().horizontalAdvance(cell->text()) < cell->width());
        }
    }
    // The loop compares the labels with this same function, so only these two lines pin the actual
    // wording, for the first and the last tense.
    QCOMPARE(FieldHeadings::compoundTense(0), QStringLiteral("直説法（近過去）"));
    QCOMPARE(FieldHeadings::compoundTense(6), QStringLiteral("条件法（過去）"));
    // Beside the card, not over it, where the area has room for both.
    const QRect card = p.card().geometry();
    // With too little room for both, the position is not checked. QRect::right() is left + width -
    // 1, so windows that just touch pass: a card at 0 and 300 wide has right 299, and a window
    // starting at 300 is beside it.
    if (p.frame->mdiArea()->viewport()->width() >= p.card().extentInArea().width() + window->width())
        QVERIFY2(window->geometry().left() > card.right(),
                 qPrintable(QStringLiteral("%1 %2").arg(window->geometry().left()).arg(card.right())));
    QVERIFY(p.card().isVisible());
}

void TestCompoundWindow::followsTheCardAsItMovesAndIsTyped_data()
{
    // A field of -1 means that nothing is typed and the record is tested as stored.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QString>("expected");
    // With essere the participle shows both genders, o/a for the singular persons and i/e for the
    // plural ones. With avere, in the next row, it stays "partito" throughout.
    QTest::newRow("essere agrees") << -1 << "" << 0
                                   << "sono partito/a|sei partito/a|è partito/a|siamo partiti/e|siete partiti/e|"
                                      "sono partiti/e";
    QTest::newRow("auxiliary typed: avere") << Auxiliary << "avere" << 1
                                            << "avevo partito|avevi partito|aveva partito|avevamo partito|"
                                               "avevate partito|avevano partito";
    // Both forms stand in one cell in the order the auxiliaries were typed, and only the one with
    // essere carries the double endings. These are the longest texts here, so they try the width
    // check hardest.
    QTest::newRow("both auxiliaries typed")
        << Auxiliary << "essere/avere" << 3
        << "sarò partito/a / avrò partito|sarai partito/a / avrai partito|sarà partito/a / avrà partito|"
           "saremo partiti/e / avremo partito|sarete partiti/e / avrete partito|saranno partiti/e / avranno partito";
    QTest::newRow("participle edited") << Participle << "partuto" << 4
                                       << "sia partuto/a|sia partuto/a|sia partuto/a|siamo partuti/e|siate partuti/e|"
                                          "siano partuti/e";
    // The reflexive ending of the infinitive puts mi, ti, si, ci, vi, si before the auxiliary. The
    // participle still comes from its own field, hence "partito" beside "pentirsi".
    QTest::newRow("infinitive made reflexive") << 0 << "pentirsi" << 6
                                               << "mi sarei partito/a|ti saresti partito/a|si sarebbe partito/a|"
                                                  "ci saremmo partiti/e|vi sareste partiti/e|si sarebbero partiti/e";
}

void TestCompoundWindow::followsTheCardAsItMovesAndIsTyped()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, tense);
    QFETCH(QString, expected);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    CompoundWindow* window = openCompound(p);
    // Taken before anything is typed, to compare with the file once the window has followed the
    // edit.
    const QByteArray stored = p.fileBytes();
    // To partire, through the card's own buttons.
    click(p.card(), QStringLiteral("cmdSelectCard_3"));
    // Waiting for the title makes sure that the card has reached partire before the typing starts.
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("複合時制 — partire"));
    if (field >= 0)
        typeInto(p.field(field), typed);
    // Retried while events are processed, so the window may catch up with the card a little later.
    QTRY_COMPARE(column(window, tense), expected);
    // Every form is seen whole, and the window stays inside the area.
    for (int s = 0; s < VerbRecord::SlotCount; ++s) {
        QLineEdit* cell = window->cell(tense, s);
        QVERIFY(cell->fontMetrics().horizontalAdvance(cell->text()) < cell->width());
    }
    // Checked only when the window can fit at all. A window flush with the edge passes: in an area
    // 800 wide its right() is 799.
    const int areaWidth = p.frame->mdiArea()->viewport()->width();
    if (window->width() <= areaWidth)
        QVERIFY2(window->geometry().right() < areaWidth,
                 qPrintable(QStringLiteral("%1 %2").arg(window->geometry().right()).arg(areaWidth)));
    // Nothing was saved for it.
    QCOMPARE(p.fileBytes(), stored);
    // And back to credere with the scroll bar, the edits dropped.
    if (field >= 0)
        p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer::No);
    // The No has to be queued before this move, because leaving an edited card asks whether to
    // save. The row that types nothing queues none.
    recordScroll(*p.frame)->setValue(2);
    QTRY_COMPARE(window->cell(0, 0)->text(), QStringLiteral("ho creduto"));
}

void TestCompoundWindow::withoutAnAuxiliaryItSaysWhatIsMissing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notice");
    // An auxiliary that is neither avere nor essere is treated like an empty one and gives the
    // same notice. An empty participle has its own.
    QTest::newRow("auxiliary emptied") << Auxiliary << ""
                                       << "助動詞（avere か essere）を入れると複合時制が出ます";
    QTest::newRow("auxiliary misspelt") << Auxiliary << "averre"
                                        << "助動詞（avere か essere）を入れると複合時制が出ます";
    QTest::newRow("participle emptied") << Participle << ""
                                        << "過去分詞を入れると複合時制が出ます";
}

void TestCompoundWindow::withoutAnAuxiliaryItSaysWhatIsMissing()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, notice);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    CompoundWindow* window = openCompound(p);
    typeInto(p.field(field), typed);
    QTRY_VERIFY(window->notice()->isVisible());
    QCOMPARE(window->notice()->text(), notice);
    // No tense may keep forms from before the edit, and the compound infinitive is emptied with
    // them.
    for (int t = 0; t < 7; ++t)
        QCOMPARE(column(window, t), QStringLiteral("|||||"));
    QCOMPARE(window->infinitiveCell()->text(), QString());
    // Typed back, the table is back.
    typeInto(p.field(field), field == Auxiliary ? QStringLiteral("avere") : QStringLiteral("parlato"));
    QTRY_VERIFY(!window->notice()->isVisible());
    // The last cell of the first tense, loro, so the row has been filled to its end.
    QCOMPARE(window->cell(0, 5)->text(), QStringLiteral("hanno parlato"));
}

void TestCompoundWindow::readOnlyAndCopied()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    CompoundWindow* window = openCompound(p);
    QLineEdit* cell = window->cell(0, 3);
    QVERIFY(cell->isReadOnly());
    cell->setFocus();
    // The key goes straight to the focused cell, so the unchanged text shows that the cell itself
    // refuses input.
    QTest::keyClick(cell, Qt::Key_X);
    QCOMPARE(cell->text(), QStringLiteral("abbiamo parlato"));
    // Copying needs a selection, and read-only cells still allow both.
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abbiamo parlato"));
}

void TestCompoundWindow::closedWithItsCloseBoxAndOpenedAgain()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    // QPointer turns null when its object is deleted, so the check after closing shows that the
    // close box hides the window and keeps it alive.
    QPointer<CompoundWindow> window = openCompound(p);
    // The card's buttons count from the current record, so button 2 moves one on each time: from
    // parlare to credere in the first round, then to partire in the second.
    for (int time = 0; time < 2; ++time) {
        clickCloseBox(window);
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        // Moves while it is closed are seen when it comes back.
        click(p.card(), QStringLiteral("cmdSelectCard_2"));
        QCOMPARE(openCompound(p), window.data());
        QVERIFY(window->isVisible());
        // The contents are checked as well as the window, since a child can stay hidden inside a
        // visible parent.
        QVERIFY(window->cell(0, 0)->isVisible());
        QVERIFY(window->gerundCell()->isVisible());
        QCOMPARE(window->cell(0, 0)->text(),
                 time == 0 ? QStringLiteral("ho creduto") : QStringLiteral("sono partito/a"));
    }
}

QTEST_MAIN(TestCompoundWindow)
#include "tst_compoundwindow.moc"
