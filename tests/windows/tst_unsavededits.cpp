// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "filesizelimit.h"
#include "messages.h"
#include "typing.h"

#include <QMdiArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QWindow>

using Answer = MessageBoxes::Answer;

// Checks when the program asks whether to save an edited card, and what each of the three answers
// does to the file, the card and the frame. Every test builds its own Program on a file of three
// verbs, so nothing carries over from one data row to the next. Message boxes are scripted:
// answers are queued in p.boxes before the action, and p.boxes.shown then holds the texts that
// came up, in order. Except where only the question itself is at issue, the file's bytes are
// compared too, since a card can look right while the file is wrong.
Q_DECLARE_METATYPE(MessageBoxes::Answer)

namespace {

const QString Asked = QStringLiteral("変更を保存しますか？");

// Three verbs, with "cantare" typed over the infinitive of record 1 on the card shown normal.
void startEdited(Program& p)
{
    // QVERIFY leaves the enclosing function with a plain return, so this helper has to return
    // void.
    QVERIFY(p.start(threeVerbs()));
    p.card().activate();
    typeInto(p.field(0), QStringLiteral("cantare"));
}

// The file with "cantare" as record 1's infinitive, as a save of the edited card writes it.
QByteArray savedEdit()
{
    QByteArray bytes = threeVerbs();
    // Record 1 starts at byte 0 and its infinitive fills 20 bytes. "cantare" gets 13 spaces, so
    // the replacement is as long as what it replaces and the later fields and records keep their
    // offsets.
    bytes.replace(0, 20, QByteArray("cantare").leftJustified(20, ' '));
    return bytes;
}

QMdiSubWindow* activeWindow(Program& p)
{
    return p.frame->mdiArea()->activeSubWindow();
}

// The three routes enter Qt at different points: the native window, the widget, and the
// application's list of windows. The first needs a frame that already has a window handle.
void closeFrame(Program& p, const QString& how)
{
    if (how == QLatin1String("close box"))
        // What the window manager sends for the close box, Alt+F4 and its menu's close.
        p.frame->windowHandle()->close();
    else if (how == QLatin1String("close()"))
        p.frame->close();
    else
        QApplication::closeAllWindows();
}

} // namespace

class TestUnsavedEdits : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared and pairs each with the slot of the same name
    // ending in _data, so the two names must change together.
    void whatCountsAsAnEdit_data();
    void whatCountsAsAnEdit();
    void comparedWithTheRecordAsSaved_data();
    void comparedWithTheRecordAsSaved();
    void closingTheFrame_data();
    void closingTheFrame();
    void failedSaveKeepsTheFrameOpen();
    void scrollBar_data();
    void scrollBar();
    void showCard_data();
    void showCard();
    void tableRow_data();
    void tableRow();
    void undoAsksNothing();
};

void TestUnsavedEdits::whatCountsAsAnEdit_data()
{
    QTest::addColumn<bool>("newRecord");
    // The field's index on the card, or -1 to type nothing at all.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asks");

    QTest::newRow("nothing typed") << false << -1 << QString() << false;
    QTest::newRow("a letter changed") << false << 0 << "parlarx" << true;
    QTest::newRow("a form emptied") << false << 52 << "" << true;
    // The stored infinitive is "parlare" padded to 20 characters. Padding is not content, so the
    // bare word equals the record and nothing is asked.
    QTest::newRow("trailing spaces taken off") << false << 0 << "parlare" << false;
    QTest::newRow("a space added at the end") << false << 1 << "parlato " << false;
    // The padded word is already 20 characters long, so "extra" lies wholly beyond what the record
    // can hold and makes no difference.
    QTest::newRow("text past the 20th character") << false << 0 << padded("parlare") + "extra" << false;
    // Index 19 is the last character that is stored: "parlare", 12 spaces, then "x". Together with
    // the row before, this pins the limit at exactly 20.
    QTest::newRow("the 20th character changed") << false << 0 << QString(padded("parlare")).replace(19, 1, "x") << true;
    QTest::newRow("new record left empty") << true << -1 << QString() << false;
    QTest::newRow("new record with spaces only") << true << 7 << "     " << false;
    // Leading spaces don't hide the letter; one character other than a space makes a new record
    // worth asking about.
    QTest::newRow("new record with a letter") << true << 52 << "  a" << true;
}

void TestUnsavedEdits::whatCountsAsAnEdit()
{
    QFETCH(bool, newRecord);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, asks);

    Program p;
    QVERIFY(p.start(threeVerbs()));
    if (newRecord)
        trigger(*p.frame, QStringLiteral("mnuIC"));
    else
        trigger(*p.frame, QStringLiteral("mnuVC"));
    // Drops whatever opening the card put up, so that the comparison below sees only boxes from
    // the second menu command.
    p.boxes.shown.clear();
    if (field >= 0)
        typeInto(p.field(field), text);

    // いいえ, so that nothing is written either way.
    p.boxes.threeWayAnswers = {Answer::No};
    // Showing the card again would replace what was typed, which is why this command has to ask
    // first.
    trigger(*p.frame, QStringLiteral("mnuVC"));
    QCOMPARE(p.boxes.shown, asks ? QStringList{Asked} : QStringList());
    // The queued answer is used up exactly when the question was asked, a second check that
    // doesn't rely on the recorded text.
    QCOMPARE(p.boxes.threeWayAnswers.empty(), asks);
}

void TestUnsavedEdits::comparedWithTheRecordAsSaved_data()
{
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("asks");
    QTest::newRow("the card as saved") << false << false;
    // 元に戻す brings back the verb as last read, which the file no longer holds.
    QTest::newRow("元に戻す after the save") << true << true;
}

void TestUnsavedEdits::comparedWithTheRecordAsSaved()
{
    QFETCH(bool, undo);
    QFETCH(bool, asks);

    Program p;
    QVERIFY(p.start(threeVerbs()));
    // Goes to the last verb, "partire", where there is no next record and ">" offers to add one
    // instead.
    p.frame->setScrollValue(3);
    p.card().activate();
    typeInto(p.field(0), QStringLiteral("cantare"));
    // ">" on the last verb answered No: the card is saved and stays.
    p.boxes.answers = {false};
    click(p.card(), QStringLiteral("cmdSelectCard_2"));
    QCOMPARE(p.boxes.shown, QStringList{Messages::addTable()});
    QByteArray saved = threeVerbs();
    // Records are 1060 bytes long, so record 3 begins at 2 * 1060 = 2120. Only its 20-byte
    // infinitive differs from the starting file.
    saved.replace(2 * 1060, 20, QByteArray("cantare").leftJustified(20, ' '));
    QCOMPARE(p.fileBytes(), saved);
    if (undo) {
        click(p.card(), QStringLiteral("cmdSelectCard_4"));
        QCOMPARE(p.field(0)->text(), "partire");
    }

    // Removes the box about adding a record, leaving only what closing the frame brings up.
    p.boxes.shown.clear();
    p.boxes.threeWayAnswers = {Answer::No};
    p.frame->close();
    QCOMPARE(p.boxes.shown, asks ? QStringList{Asked} : QStringList());
    QCOMPARE(p.quits, 1);
    // The answer was No, so even after the undo the file keeps "cantare" from the earlier save.
    QCOMPARE(p.fileBytes(), saved);
}

void TestUnsavedEdits::closingTheFrame_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("edited");
    // Answer can be a column type, and be fetched by QFETCH, because it is declared as a metatype
    // at the top.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("saved");

    for (const char* how : {"close box", "close()", "closeAllWindows"}) {
        // Cancel is queued although no question is expected: if one did appear, the frame would
        // stay open and the row would fail on that as well.
        QTest::addRow("%s, no edits", how) << how << false << Answer::Cancel << true << false;
        QTest::addRow("%s, はい", how) << how << true << Answer::Yes << true << true;
        QTest::addRow("%s, いいえ", how) << how << true << Answer::No << true << false;
        QTest::addRow("%s, キャンセル", how) << how << true << Answer::Cancel << false << false;
    }
}

void TestUnsavedEdits::closingTheFrame()
{
    QFETCH(QString, how);
    QFETCH(bool, edited);
    QFETCH(Answer, answer);
    QFETCH(bool, ends);
    QFETCH(bool, saved);

    Program p;
    if (edited)
        startEdited(p);
    else
        QVERIFY(p.start(threeVerbs()));
    p.boxes.threeWayAnswers = {answer};

    closeFrame(p, how);
    QCOMPARE(p.boxes.shown, edited ? QStringList{Asked} : QStringList());
    QCOMPARE(p.quits, ends ? 1 : 0);
    // The record file is closed only when the program really ends; after キャンセル it must still be
    // open for further work.
    QCOMPARE(p.records().isOpen(), !ends);
    QCOMPARE(p.frame->isVisible(), !ends);
    QCOMPARE(p.fileBytes(), saved ? savedEdit() : threeVerbs());
    if (!ends) {
        // キャンセル: the card is as it was, the program goes on.
        QCOMPARE(p.field(0)->text(), QStringLiteral("cantare"));
        QCOMPARE(p.label(), QStringLiteral("1"));
    }
}

void TestUnsavedEdits::failedSaveKeepsTheFrameOpen()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuIC"));
    typeInto(p.field(0), QStringLiteral("nuovo"));
    // Taken after the new card is filled in but before any save, so it is the file with its three
    // records and nothing of "nuovo".
    const QByteArray before = p.fileBytes();
    {
        // A new record past the limit cannot be written.
        const FileSizeLimit limit(before.size());
        // Without a working limit the save would succeed and the checks below would prove nothing.
        QVERIFY(limit.ok());
        p.boxes.threeWayAnswers = {Answer::Yes};
        p.frame->windowHandle()->close();
        QCOMPARE(p.boxes.shown.size(), 2);
        QCOMPARE(p.boxes.shown[0], Asked);
        // Only the start of the message is compared, up to its first line break.
        QVERIFY(p.boxes.shown[1].startsWith(QStringLiteral("morvane.dat に書き込めません。\n")));
        QCOMPARE(p.quits, 0);
        QVERIFY(p.frame->isVisible());
        QCOMPARE(p.fileBytes(), before);
        // The typed text and the record number 4 must survive the failure, because the second
        // close below saves from this same card.
        QCOMPARE(p.field(0)->text(), QStringLiteral("nuovo"));
        QCOMPARE(p.label(), QStringLiteral("4"));
    }

    // With room again the same close saves and ends.
    p.boxes.shown.clear();
    p.boxes.threeWayAnswers = {Answer::Yes};
    p.frame->windowHandle()->close();
    QCOMPARE(p.boxes.shown, QStringList{Asked});
    QCOMPARE(p.quits, 1);
    // The new record is appended behind the existing bytes, which stay untouched.
    QCOMPARE(p.fileBytes(), before + recordBytes(QStringList{QStringLiteral("nuovo")}));
}

void TestUnsavedEdits::scrollBar_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Answer>("answer");

    for (const char* how : {"value", "arrow", "key"}) {
        QTest::addRow("%s, はい", how) << how << Answer::Yes;
        QTest::addRow("%s, いいえ", how) << how << Answer::No;
        QTest::addRow("%s, キャンセル", how) << how << Answer::Cancel;
    }
}

void TestUnsavedEdits::scrollBar()
{
    QFETCH(QString, how);
    QFETCH(Answer, answer);

    Program p;
    startEdited(p);
    QScrollBar* scroll = recordScroll(*p.frame);
    // Created after the edit is set up, so it counts only the changes made by the move under test.
    QSignalSpy changes(scroll, &QScrollBar::valueChanged);
    p.boxes.threeWayAnswers = {answer};
    if (how == QLatin1String("value")) {
        scroll->setValue(2);
    } else if (how == QLatin1String("arrow")) {
        scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    } else {
        // A key press is delivered to the scroll bar itself, and one step to the right takes it
        // from 1 to 2 like the arrow.
        scroll->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(scroll, Qt::Key_Right);
    }

    QCOMPARE(p.boxes.shown, QStringList{Asked});
    // One signal is expected for キャンセル too: the bar moves to 2 and is back at 1 afterwards, but
    // the return must not announce a second change.
    QCOMPARE(changes.size(), 1);
    if (answer == Answer::Cancel) {
        QCOMPARE(scroll->value(), 1);
        QCOMPARE(p.label(), QStringLiteral("1"));
        QCOMPARE(p.controller().currentRecord(), 1);
        QCOMPARE(p.field(0)->text(), QStringLiteral("cantare"));
        QCOMPARE(p.field(1)->text(), "parlato");
    } else {
        QCOMPARE(scroll->value(), 2);
        QCOMPARE(p.label(), QStringLiteral("2"));
        QCOMPARE(p.field(0)->text(), "credere");
    }
    QCOMPARE(p.fileBytes(), answer == Answer::Yes ? savedEdit() : threeVerbs());
    // The table has to follow the file: it shows the new infinitive after はい and the old one
    // otherwise.
    QCOMPARE(p.table().cellText(1, 1), answer == Answer::Yes ? padded("cantare") : padded("parlare"));

    // Once the card holds no edits the scroll bar asks nothing.
    p.boxes.shown.clear();
    // After キャンセル the edit is still on the card, so a further move would ask again; that case is
    // left out.
    if (answer != Answer::Cancel) {
        scroll->setValue(3);
        QCOMPARE(p.boxes.shown, QStringList());
        QCOMPARE(p.field(0)->text(), "partire");
    }
}

void TestUnsavedEdits::showCard_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("はい") << Answer::Yes;
    QTest::newRow("いいえ") << Answer::No;
    QTest::newRow("キャンセル") << Answer::Cancel;
}

void TestUnsavedEdits::showCard()
{
    QFETCH(Answer, answer);

    Program p;
    startEdited(p);
    // The table in front, the card behind it with its edit.
    p.table().activate();
    p.boxes.threeWayAnswers = {answer};
    trigger(*p.frame, QStringLiteral("mnuVC"));

    QCOMPARE(p.boxes.shown, QStringList{Asked});
    QCOMPARE(p.fileBytes(), answer == Answer::Yes ? savedEdit() : threeVerbs());
    if (answer == Answer::Cancel) {
        QCOMPARE(p.field(0)->text(), QStringLiteral("cantare"));
        QCOMPARE(activeWindow(p), &p.table());
        return;
    }
    // The card is read afresh from the file, so いいえ brings back "parlare", while はい shows what was
    // just saved.
    QCOMPARE(p.field(0)->text(), answer == Answer::Yes ? "cantare" : "parlare");
    QCOMPARE(activeWindow(p), &p.card());
}

void TestUnsavedEdits::tableRow_data()
{
    // Counted from 1 as on the card. With three verbs stored, row 4 is the empty one for a new
    // entry.
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<bool>>("addAnswers");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("infinitive");

    const QString cantare = QStringLiteral("cantare");
    QTest::newRow("stored row, はい") << 2 << QList<bool>{} << Answer::Yes << true << "2" << padded("credere");
    QTest::newRow("stored row, いいえ") << 2 << QList<bool>{} << Answer::No << true << "2" << padded("credere");
    QTest::newRow("stored row, キャンセル") << 2 << QList<bool>{} << Answer::Cancel << true << "1" << cantare;
    // The label is 4 and the infinitive empty because the card now stands on a new record. はい or
    // いいえ decides only what happens to record 1.
    QTest::newRow("new-entry row, add, はい") << 4 << QList<bool>{true} << Answer::Yes << true << "4" << QString();
    QTest::newRow("new-entry row, add, いいえ") << 4 << QList<bool>{true} << Answer::No << true << "4" << QString();
    QTest::newRow("new-entry row, add, キャンセル")
        << 4 << QList<bool>{true} << Answer::Cancel << true << "1" << cantare;
    // Nothing would be dropped, so nothing is asked.
    QTest::newRow("new-entry row, no new record") << 4 << QList<bool>{false} << Answer::Yes << false << "1" << cantare;
}

void TestUnsavedEdits::tableRow()
{
    QFETCH(int, row);
    QFETCH(QList<bool>, addAnswers);
    QFETCH(Answer, answer);
    QFETCH(bool, asked);
    QFETCH(QString, label);
    QFETCH(QString, infinitive);

    Program p;
    startEdited(p);
    p.table().activate();
    p.boxes.answers.assign(addAnswers.begin(), addAnswers.end());
    p.boxes.threeWayAnswers = {answer};
    QTableView* grid = p.table().grid();
    // Model rows count from 0, so row 4 is index 3.
    grid->setCurrentIndex(grid->model()->index(row - 1, 0));
    QTest::keyClick(grid, Qt::Key_Return);

    QStringList expected;
    // The order matters: the offer to add a record comes first, and only if it is accepted is the
    // edited card at risk and the save question asked.
    if (!addAnswers.isEmpty())
        expected << Messages::addForms();
    if (asked)
        expected << Asked;
    QCOMPARE(p.boxes.shown, expected);
    QCOMPARE(p.label(), label);
    // Stored verbs are given padded in the data and "cantare" is not; stripping the padding lets
    // one comparison serve both.
    QCOMPARE(p.field(0)->text(), VerbRecord::withoutPadding(infinitive));
    // The row that refuses a new record also queues はい, but that answer is never used, so the file
    // must stay as it was.
    const bool saved = asked && answer == Answer::Yes;
    QCOMPARE(p.fileBytes(), saved ? savedEdit() : threeVerbs());
    // Label "1" means the card never left the edited record, and then the table must still be in
    // front.
    const bool opened = label != QLatin1String("1");
    // The cast gives both branches of the conditional a common pointer type.
    QCOMPARE(activeWindow(p), opened ? static_cast<QMdiSubWindow*>(&p.card()) : &p.table());
}

void TestUnsavedEdits::undoAsksNothing()
{
    Program p;
    startEdited(p);
    // The button that restores the verb as last read. No answer is queued, as discarding the edit
    // this way must not bring up a box.
    click(p.card(), QStringLiteral("cmdSelectCard_4"));
    QCOMPARE(p.boxes.shown, QStringList());
    QCOMPARE(p.field(0)->text(), "parlare");
    QCOMPARE(p.fileBytes(), threeVerbs());
}

QTEST_MAIN(TestUnsavedEdits)
#include "tst_unsavededits.moc"
