// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "lexicon.h"
#include "searchresultsmodel.h"
#include "searchwindow.h"
#include "sharedlexicon.h"
#include "typing.h"

#include <QLabel>
#include <QMdiArea>
#include <QTableView>

using Answer = MessageBoxes::Answer;

// Lets the answer be a column of test data, which addColumn and QFETCH carry in a QVariant.
Q_DECLARE_METATYPE(MessageBoxes::Answer)

namespace {

// Record 2's form j is "cred-j"; field 5 + j holds it.
constexpr int Form13 = 5 + 13;
// Persons count from 0, so 2 is the third person. The remote past starts at form 36, which makes
// this field 5 + 38 = 43.
const int RemotePast3 = VerbRecord::formField(VerbRecord::Tense::RemotePast, 2);

// Null until the search is first asked for. After that the same window is hidden and shown again,
// so a pointer taken once stays good across closing.
SearchWindow* searchWindow(Program& p)
{
    return p.frame->searchWindow();
}

// The list under the text field, row by row as the user reads it: number, infinitive, heading, text.
QStringList shownRows(Program& p)
{
    // The window must exist already, so callers open it first.
    const QAbstractItemModel* model = searchWindow(p)->results()->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        // An empty cell still adds its separator. A lexicon row has text in its first cell only
        // and so ends in "|||", while a record's row fills all four cells.
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The search opened from the menu, with text typed key by key.
void search(Program& p, const QString& text)
{
    // A QVERIFY that fails in here returns from this helper only; the calling test is marked as
    // failed but goes on.
    trigger(*p.frame, QStringLiteral("mnuVF"));
    QVERIFY(searchWindow(p));
    typeInto(searchWindow(p)->queryField(), text);
}

// tenere with its remote past "tenne", then parlare with "parlo".
QByteArray tenereAndParlare()
{
    QStringList tenere{QStringLiteral("tenere"), QStringLiteral("tenuto")};
    QStringList parlare{QStringLiteral("parlare"), QStringLiteral("parlato")};
    // Both lists are filled up to FieldCount first, because the assignments by index below reach
    // far past the two texts given, up to field 43.
    while (tenere.size() < VerbRecord::FieldCount)
        tenere << QString();
    while (parlare.size() < VerbRecord::FieldCount)
        parlare << QString();
    tenere[RemotePast3] = QStringLiteral("tenne");
    parlare[5] = QStringLiteral("parlo");
    // The order gives the numbers the tests expect: tenere is record 1 and parlare record 2.
    return recordBytes(tenere) + recordBytes(parlare);
}

// Null when no window in the area is active, so a caller may compare the result but should not use
// it unchecked.
QMdiSubWindow* activeWindow(Program& p)
{
    return p.frame->mdiArea()->activeSubWindow();
}

} // namespace

// Each test starts its own Program on a small record file, works it by menu, keys and mouse, and
// reads back the list, the card, the focus, the boxes shown and the file's bytes. Rows come from
// two sources: the lexicon, whose rows hold a heading only and come first, and the records
// together with the card's unsaved texts, whose rows start with a number. Answers to message boxes
// are queued before the key that brings the box up, and an empty p.boxes.shown proves that nothing
// was asked.
class TestSearchWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, so tests that expect lexicon rows right after
    // typing need not wait for the table.
    void initTestCase() { makeLexiconTable(); }
    void nothingMadeAtStartup();
    void ctrlFFromACardField();
    void resultsFollowEachKey();
    void escapeHidesAndTheTextStays();
    void nothingFoundSaysSo();
    void comesBackWhole_data();
    void comesBackWhole();
    void openRow_data();
    void openRow();
    void editsOnTheCardAskedFirst_data();
    void editsOnTheCardAskedFirst();
    void cardsOwnTextsFoundAndKept();
    void recordSavedAfterTheWindowOpened();
    void lexiconRowsComeFirst();
    void verbsTheLexiconLacksAreFound();
    void lexiconRowOpensTheVerbsCard();
    void lexiconRowOffersANewVerb_data();
    void lexiconRowOffersANewVerb();
    void withoutTheLexicon();
    void compoundFormTypedWhole_data();
    void compoundFormTypedWhole();
    void lexiconRowsComeOnceTheTableIsMade();
};

// The window and the reading of the records are both put off: the first until the menu item is
// used, the second until the event loop runs again.
void TestSearchWindow::nothingMadeAtStartup()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QVERIFY(!searchWindow(p));
    QVERIFY(p.frame->recordSearch().needsReading());
    // Asked for, it reads the stored records once it shows, before the first key.
    trigger(*p.frame, QStringLiteral("mnuVF"));
    // Still true straight after the trigger, because opening the window does not read the records
    // on the spot. The QTRY check below runs the event loop, and that lets the reading happen.
    QVERIFY(p.frame->recordSearch().needsReading());
    QTRY_VERIFY(!p.frame->recordSearch().needsReading());
    QCOMPARE(p.frame->recordSearch().recordCount(), 3);
}

// The key is sent to a card's text field, so the shortcut has to work from there and must not
// change the field; its text is kept beforehand for comparison.
void TestSearchWindow::ctrlFFromACardField()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().activate();
    p.field(7)->setFocus();
    const QString before = p.field(7)->text();
    QTest::keyClick(p.field(7), Qt::Key_F, Qt::ControlModifier);

    SearchWindow* window = searchWindow(p);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("活用形の検索"));
    QCOMPARE(activeWindow(p), window);
    QCOMPARE(QApplication::focusWidget(), window->queryField());
    QCOMPARE(p.field(7)->text(), before);
    // The menu item says what it does and its key.
    auto* item = p.frame->findChild<QAction*>(QStringLiteral("mnuVF"));
    // text() gives the raw menu text, with the ampersand that marks the access key.
    QCOMPARE(item->text(), QStringLiteral("検索(&F)..."));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

void TestSearchWindow::resultsFollowEachKey()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    search(p, QStringLiteral("parl-4"));
    // parl-4 whole, then parl-40 to parl-47 by field.
    QStringList rows = shownRows(p);
    // One whole match and eight that only begin with the text, parl-40 to parl-47, make 9. No
    // lexicon row comes along, as these are made-up texts.
    QCOMPARE(rows.size(), 9);
    // Forms count from 0 and persons from 1, so parl-4 is the fifth person of the present. The
    // whole match stands before the longer texts.
    QCOMPARE(rows.first(), QStringLiteral("1|parlare|直説法（現在） 5|parl-4"));
    QCOMPARE(rows.at(1), QStringLiteral("1|parlare|直説法（遠過去） 5|parl-40"));
    // The key adds to the text already there, giving "parl-47", which leaves one row; Backspace
    // then brings the nine back.
    QTest::keyClick(searchWindow(p)->queryField(), '7');
    QCOMPARE(shownRows(p), QStringList{QStringLiteral("1|parlare|命令法 6|parl-47")});
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Backspace);
    QCOMPARE(shownRows(p).size(), 9);
    // Capitals and spaces around it do not count; a text not in the file finds nothing.
    typeInto(searchWindow(p)->queryField(), QStringLiteral(" CREDUTO "));
    // Unlike the parl- texts, creduto is a real form, so the lexicon's row stands above the
    // record's.
    QCOMPARE(shownRows(p),
             (QStringList{QStringLiteral("credere — 過去分詞|||"), QStringLiteral("2|credere|過去分詞|creduto")}));
    typeInto(searchWindow(p)->queryField(), QStringLiteral("zzz"));
    QVERIFY(shownRows(p).isEmpty());
    // The headings over the list.
    QTableView* list = searchWindow(p)->results();
    QCOMPARE(list->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("項目"));
}

// Escape hides the window without destroying it, so the next Ctrl+F must bring back the same
// object with its text and rows.
void TestSearchWindow::escapeHidesAndTheTextStays()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    search(p, QStringLiteral("partito"));
    SearchWindow* window = searchWindow(p);
    QTest::keyClick(window->queryField(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // The hidden window must not stay the active one, or keys would still go to it.
    QVERIFY(activeWindow(p) != window);

    p.card().activate();
    QTest::keyClick(p.field(0), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(searchWindow(p), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->queryField()->text(), QStringLiteral("partito"));
    // Selected, so that typing starts a new search.
    QCOMPARE(window->queryField()->selectedText(), QStringLiteral("partito"));
    QCOMPARE(shownRows(p),
             (QStringList{QStringLiteral("partire — 過去分詞|||"), QStringLiteral("3|partire|過去分詞|partito")}));
    // Escape from the list too.
    window->results()->setFocus();
    // The key goes to the list here and not to the text field, so the list has to pass Escape on
    // to the window by itself.
    QTest::keyClick(window->results(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void TestSearchWindow::nothingFoundSaysSo()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    search(p, QStringLiteral("zzzz"));
    QLabel* notFound = searchWindow(p)->notFound();
    // The label may come a moment after the last key, so the check waits for it.
    QTRY_VERIFY(notFound->isVisible());
    QCOMPARE(notFound->text(), QStringLiteral("見つかりません"));
    QCOMPARE(shownRows(p), QStringList());
    typeInto(searchWindow(p)->queryField(), QStringLiteral("parlato"));
    // Two rows: the lexicon's participle of parlare and record 1's own. Once there are rows the
    // label has to be gone.
    QTRY_COMPARE(shownRows(p).size(), 2);
    QVERIFY(!notFound->isVisible());
}

void TestSearchWindow::comesBackWhole_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc in the text field") << QStringLiteral("escape");
    QTest::newRow("its close box") << QStringLiteral("close");
}

// Closes the window in one of two ways and opens it again from the menu, checking the parts inside
// it as well as the frame.
void TestSearchWindow::comesBackWhole()
{
    QFETCH(QString, how);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    search(p, QStringLiteral("parlato"));
    SearchWindow* window = searchWindow(p);
    if (how == QLatin1String("escape"))
        QTest::keyClick(window->queryField(), Qt::Key_Escape);
    else
        window->close();
    QVERIFY(!window->isVisible());

    // The second round starts from a window that has already been closed and brought back once, so
    // a state that survives only the first return is caught.
    for (int time = 0; time < 2; ++time) {
        trigger(*p.frame, QStringLiteral("mnuVF"));
        QVERIFY(window->isVisible());
        // Closing a QMdiSubWindow also closes the widget inside it. Showing the frame alone would
        // bring back an empty window, so the text field and the list are checked one by one.
        QVERIFY(window->queryField()->isVisible());
        QVERIFY(window->results()->isVisible());
        QCOMPARE(QApplication::focusWidget(), window->queryField());
        QCOMPARE(window->queryField()->selectedText(), QStringLiteral("parlato"));
        QCOMPARE(shownRows(p).size(), 2);
        window->close();
    }
}

void TestSearchWindow::openRow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter in the text field") << QStringLiteral("field");
    QTest::newRow("Enter in the list") << QStringLiteral("list");
    QTest::newRow("double-click on the row") << QStringLiteral("double-click");
    QTest::newRow("Down from the text field, then Enter") << QStringLiteral("down");
}

// Each way of opening must land on the field its row names. The first row is cred-1 in field 6, so
// the ways that do not move in the list keep that default.
void TestSearchWindow::openRow()
{
    QFETCH(QString, how);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    search(p, QStringLiteral("cred-1"));
    SearchWindow* window = searchWindow(p);
    // cred-1 whole (field 6), then cred-10 to cred-19 (fields 15 to 24).
    QCOMPARE(shownRows(p).size(), 11);
    QTableView* list = window->results();
    int field = 5 + 1;
    if (how == QLatin1String("field")) {
        QTest::keyClick(window->queryField(), Qt::Key_Return);
    } else if (how == QLatin1String("list")) {
        list->setFocus();
        // Key_Enter is the keypad's key and Key_Return the main one; the list is tried with the
        // first and the text field with the second.
        QTest::keyClick(list, Qt::Key_Enter);
    } else if (how == QLatin1String("double-click")) {
        field = Form13;
        // Row 0 is cred-1 and row 1 is cred-10, so row 4 is cred-13, which field 5 + 13 = 18
        // holds.
        const QRect cell = list->visualRect(list->model()->index(4, 1));
        // As the window system delivers a double-click: a click, then the second press as a double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
        // One step down from cred-1 is cred-10, in field 15.
        field = 5 + 10;
        QTest::keyClick(window->queryField(), Qt::Key_Down);
        // Down moves the chosen row while the focus stays in the text field, so the user can go on
        // typing and Return is still sent there.
        QCOMPARE(QApplication::focusWidget(), window->queryField());
        QTest::keyClick(window->queryField(), Qt::Key_Return);
    }

    QCOMPARE(p.label(), QStringLiteral("2"));
    QCOMPARE(p.field(0)->text(), QStringLiteral("credere"));
    QVERIFY(!p.card().isMinimized());
    QCOMPARE(activeWindow(p), &p.card());
    QCOMPARE(QApplication::focusWidget(), p.field(field));
    // Taking 5 off the field gives the form's number back: field 18 must read "cred-13".
    QCOMPARE(p.field(field)->text(), QStringLiteral("cred-%1").arg(field - 5));
    QVERIFY(p.boxes.shown.isEmpty());
}

// The card and the file are checked apart because they can differ: after Cancel the card still
// shows cantare while the file holds parlare.
void TestSearchWindow::editsOnTheCardAskedFirst_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<QString>("stored");

    QTest::newRow("Cancel keeps the card and its edits") << Answer::Cancel << "1"
                                                         << "cantare"
                                                         << "parlare";
    QTest::newRow("No drops the edits") << Answer::No << "2"
                                        << "credere"
                                        << "parlare";
    QTest::newRow("Yes saves them first") << Answer::Yes << "2"
                                          << "credere"
                                          << "cantare";
}

// Record 1 is left with an unsaved infinitive, then a row of record 2 is opened. The card would
// lose its edits, so the question has to come before the record changes.
void TestSearchWindow::editsOnTheCardAskedFirst()
{
    QFETCH(Answer, answer);
    QFETCH(QString, label);
    QFETCH(QString, infinitive);
    QFETCH(QString, stored);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().activate();
    typeInto(p.field(0), QStringLiteral("cantare"));
    search(p, QStringLiteral("credendo"));
    // Queued before Return, because the question comes up while that key is being handled.
    p.boxes.threeWayAnswers.push_back(answer);
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Return);

    QCOMPARE(p.boxes.shown, QStringList{QStringLiteral("変更を保存しますか？")});
    QCOMPARE(p.label(), label);
    QCOMPARE(p.field(0)->text().trimmed(), infinitive);
    // The file's first 20 bytes are record 1's infinitive, filled up with spaces, so they tell
    // whether the edit was saved.
    QCOMPARE(p.fileBytes().left(20), stored.toLatin1().leftJustified(20, ' '));
}

void TestSearchWindow::cardsOwnTextsFoundAndKept()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().activate();
    // Not saved: typed over record 1's third present form.
    typeInto(p.field(7), QStringLiteral("parlò"));
    search(p, QStringLiteral("PARLO"));
    // The record's text is found without regard to case or accent, so PARLO finds parlò. The
    // lexicon names only parlo, the first person of the present.
    QCOMPARE(shownRows(p), (QStringList{QStringLiteral("parlare — 直説法（現在） 1|||"),
                                        QStringLiteral("1|parlare|直説法（現在） 3|parlò")}));
    // The first row is the lexicon's and names the first person; one step down reaches the card's
    // own row, for field 7.
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Down);
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Return);
    // Nothing asked and nothing read: the card comes forward as it was.
    QVERIFY(p.boxes.shown.isEmpty());
    QCOMPARE(activeWindow(p), &p.card());
    QCOMPARE(QApplication::focusWidget(), p.field(7));
    QCOMPARE(p.field(7)->text(), QStringLiteral("parlò"));

    // A new card not saved yet is found too.
    trigger(*p.frame, QStringLiteral("mnuIC"));
    // Three records are stored, so the new card is number 4.
    QCOMPARE(p.label(), QStringLiteral("4"));
    typeInto(p.field(0), QStringLiteral("andare"));
    typeInto(p.field(5), QStringLiteral("vado"));
    search(p, QStringLiteral("vado"));
    QCOMPARE(shownRows(p), (QStringList{QStringLiteral("andare — 直説法（現在） 1|||"),
                                        QStringLiteral("4|andare|直説法（現在） 1|vado")}));
    // The lexicon's row finds the verb on the card, and no question is asked.
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Return);
    QVERIFY(p.boxes.shown.isEmpty());
    QCOMPARE(p.label(), QStringLiteral("4"));
    // Field 5 is the first person of the present, the form that both rows name.
    QCOMPARE(QApplication::focusWidget(), p.field(5));
}

void TestSearchWindow::recordSavedAfterTheWindowOpened()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    search(p, QStringLiteral("scrissi"));
    // No record holds scrissi yet, so the lexicon's row stands alone.
    QCOMPARE(shownRows(p), QStringList{QStringLiteral("scrivere — 直説法（遠過去） 1|||")});

    p.card().activate();
    typeInto(p.field(0), QStringLiteral("scrivere"));
    // Form 36 is the first person of the remote past, which is the heading the row must show once
    // the record is saved.
    typeInto(p.field(5 + 36), QStringLiteral("scrissi"));
    // ">" saves record 1 and shows record 2.
    click(p.card(), QStringLiteral("cmdSelectCard_2"));
    QCOMPARE(p.label(), QStringLiteral("2"));

    // Back in the search window, its list is brought up to date.
    p.frame->mdiArea()->setActiveSubWindow(searchWindow(p));
    // Nothing is typed again: making the window active is enough to search anew with the same
    // text, and the record saved meanwhile appears.
    QCOMPARE(shownRows(p), (QStringList{QStringLiteral("scrivere — 直説法（遠過去） 1|||"),
                                        QStringLiteral("1|scrivere|直説法（遠過去） 1|scrissi")}));
    // The chosen row is the lexicon's, yet it must find scrivere in record 1 although the card has
    // moved on to record 2.
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Return);
    QCOMPARE(p.label(), QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), p.field(5 + 36));
}

void TestSearchWindow::lexiconRowsComeFirst()
{
    Program p;
    QVERIFY(p.start(tenereAndParlare()));
    search(p, QStringLiteral("tenne"));
    QCOMPARE(shownRows(p), (QStringList{QStringLiteral("tenere — 直説法（遠過去） 3|||"),
                                        QStringLiteral("1|tenere|直説法（遠過去） 3|tenne")}));
    // Every analysis, verb by verb in the card's order; a capital at the start of a sentence does not count.
    typeInto(searchWindow(p)->queryField(), QStringLiteral("Sia"));
    // One form can stand for several persons and moods, and each gets a row of its own: three of
    // the present subjunctive and one imperative.
    QCOMPARE(
        shownRows(p),
        (QStringList{QStringLiteral("essere — 接続法（現在） 1|||"), QStringLiteral("essere — 接続法（現在） 2|||"),
                     QStringLiteral("essere — 接続法（現在） 3|||"), QStringLiteral("essere — 命令法 3|||")}));
    // A row of the lexicon reads across the list.
    QCOMPARE(searchWindow(p)->results()->columnSpan(0, 0), SearchResultsModel::ColumnCount);
    typeInto(searchWindow(p)->queryField(), QStringLiteral("parl"));
    // "parl" is only the beginning of a word, so the lexicon adds nothing and the record's matches
    // come in field order: infinitive, participle, then the present.
    QCOMPARE(shownRows(p),
             (QStringList{QStringLiteral("2|parlare|不定法|parlare"), QStringLiteral("2|parlare|過去分詞|parlato"),
                          QStringLiteral("2|parlare|直説法（現在） 1|parlo")}));
}

void TestSearchWindow::verbsTheLexiconLacksAreFound()
{
    Program p;
    QVERIFY(p.start(tenereAndParlare()));
    // A compound of a verb the table holds is the lexicon's; a verb only the rules fill says so.
    search(p, QStringLiteral("riebbe"));
    QCOMPARE(shownRows(p), QStringList{QStringLiteral("riavere — 直説法（遠過去） 3|||")});
    // Every verb the rules could make it of is named (zappettavare's present too).
    typeInto(searchWindow(p)->queryField(), QStringLiteral("zappettavo"));
    // Checked with contains() because the rules may name further verbs for the same ending.
    QVERIFY(shownRows(p).contains(QStringLiteral("zappettare — 直説法（半過去） 1（規則活用）|||")));
    QVERIFY(shownRows(p).contains(QStringLiteral("zappettavare — 直説法（現在） 1（規則活用）|||")));
    // Where the lexicon knows the text, the rules' guesses (a tennere's tenne) are not shown.
    typeInto(searchWindow(p)->queryField(), QStringLiteral("tenne"));
    // The whole list is compared here, so a guessed row next to the known ones would fail the
    // test.
    QCOMPARE(shownRows(p), (QStringList{QStringLiteral("tenere — 直説法（遠過去） 3|||"),
                                        QStringLiteral("1|tenere|直説法（遠過去） 3|tenne")}));
}

void TestSearchWindow::lexiconRowOpensTheVerbsCard()
{
    Program p;
    QVERIFY(p.start(tenereAndParlare()));
    // Starts from parlare's card; with tenere already showing, label 1 at the end would prove
    // nothing.
    p.controller().showScrolledRecord(2);
    search(p, QStringLiteral("tenne"));
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Return);
    QVERIFY(p.boxes.shown.isEmpty());
    QCOMPARE(p.label(), QStringLiteral("1"));
    QCOMPARE(p.field(0)->text(), QStringLiteral("tenere"));
    QCOMPARE(activeWindow(p), &p.card());
    QCOMPARE(QApplication::focusWidget(), p.field(RemotePast3));
}

void TestSearchWindow::lexiconRowOffersANewVerb_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No leaves everything") << false;
    QTest::newRow("Yes saves the card and adds the verb, filled and not saved") << true;
}

// The verb has no card, so the row leads to a question. Saying no must leave card and file as they
// were; saying yes must save the open card and show a filled new one.
void TestSearchWindow::lexiconRowOffersANewVerb()
{
    QFETCH(bool, yes);
    Program p;
    QVERIFY(p.start(tenereAndParlare()));
    p.card().activate();
    // Leaves an unsaved edit on record 1, which later shows whether the card was kept or saved.
    typeInto(p.field(1), QStringLiteral("tenuti"));
    search(p, QStringLiteral("vado"));
    QCOMPARE(shownRows(p), QStringList{QStringLiteral("andare — 直説法（現在） 1|||")});
    p.boxes.answers.push_back(yes);
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Return);

    // This is the only question; the unsaved edit does not bring up a second one about saving.
    QCOMPARE(p.boxes.shown, QStringList{QStringLiteral("andare はまだ登録されていません。新しく登録しますか？")});
    if (!yes) {
        QCOMPARE(p.label(), QStringLiteral("1"));
        QCOMPARE(p.field(1)->text(), QStringLiteral("tenuti"));
        // tenuti is still on the card but must not have reached the file.
        QCOMPARE(p.fileBytes(), tenereAndParlare());
        return;
    }
    QCOMPARE(p.label(), QStringLiteral("3"));
    QCOMPARE(p.field(0)->text(), QStringLiteral("andare"));
    QCOMPARE(p.field(5)->text(), QStringLiteral("vado"));
    // A form that was not searched for is filled in too, so the whole verb comes from the lexicon
    // and not just the row's text.
    QCOMPARE(p.field(RemotePast3)->text(), QStringLiteral("andò"));
    QCOMPARE(activeWindow(p), &p.card());
    QCOMPARE(QApplication::focusWidget(), p.field(5));
    // Record 1 as saved first; the new verb not yet in the file.
    QByteArray saved = tenereAndParlare();
    // Fields are 20 bytes wide, so field 1 of record 1 takes bytes 20 to 39. Comparing the whole
    // file also shows that no third record was written.
    saved.replace(20, 20, QByteArray("tenuti").leftJustified(20, ' '));
    QCOMPARE(p.fileBytes(), saved);
}

void TestSearchWindow::withoutTheLexicon()
{
    Program p;
    QVERIFY(p.start(tenereAndParlare()));
    trigger(*p.frame, QStringLiteral("mnuVF"));
    // Swapped in after the window is open and before the first key, so the search meets a lexicon
    // whose files do not exist. The unique_ptr hands the object over.
    p.frame->findChild<SharedLexicon*>()->useLexicon(
        std::make_unique<Lexicon>(QStringLiteral("/nonexistent/gen.bin"), QStringLiteral("/nonexistent/morf.bin")));
    typeInto(searchWindow(p)->queryField(), QStringLiteral("tenne"));
    // The record's row alone is left, and the missing lexicon brings up no message box.
    QCOMPARE(shownRows(p), QStringList{QStringLiteral("1|tenere|直説法（遠過去） 3|tenne")});
    QVERIFY(p.boxes.shown.isEmpty());
}

void TestSearchWindow::compoundFormTypedWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("ho tenuto") << "ho tenuto" << QStringList{QStringLiteral("tenere — 直説法（近過去） 1|||")};
    QTest::newRow("avevano parlato, capitals and spaces aside")
        << " Avevano  parlato" << QStringList{QStringLiteral("parlare — 直説法（大過去） 6|||")};
    QTest::newRow("a verb not in the collection")
        << "sono andate" << QStringList{QStringLiteral("andare — 直説法（近過去） 6|||")};
    // siamo is plural and andato singular, so the two do not make a form and the list stays empty.
    QTest::newRow("essere's agreement in number") << "siamo andato" << QStringList{};
    QTest::newRow("mi sono pentita") << "mi sono pentita"
                                     << QStringList{QStringLiteral("pentirsi — 直説法（近過去） 1|||")};
}

void TestSearchWindow::compoundFormTypedWhole()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    Program p;
    QVERIFY(p.start(tenereAndParlare()));
    search(p, typed);
    QCOMPARE(shownRows(p), rows);
    // andare and pentirsi have no card in this file, so opening their rows would not lead to one;
    // the test ends with the list for them.
    if (rows.isEmpty() || (!rows.first().startsWith(u"tenere") && !rows.first().startsWith(u"parlare")))
        return;
    // Its row opens the verb's card at the participle.
    p.controller().showScrolledRecord(rows.first().startsWith(u"tenere") ? 2 : 1);
    QTest::keyClick(searchWindow(p)->queryField(), Qt::Key_Return);
    QVERIFY(p.boxes.shown.isEmpty());
    // The infinitive is the text before the first space, so "tenere — 直説法（近過去） 1|||" gives
    // "tenere".
    QCOMPARE(p.field(0)->text(), rows.first().section(u' ', 0, 0));
    QCOMPARE(activeWindow(p), &p.card());
    // A compound form has no field of its own, so the focus goes to the participle in field 1.
    QCOMPARE(QApplication::focusWidget(), p.field(1));
}

// While a slow maker is still building the table, the records must answer and keys be taken; once
// it is done, the lexicon's rows must come by themselves.
void TestSearchWindow::lexiconRowsComeOnceTheTableIsMade()
{
    Program p;
    QVERIFY(p.start(tenereAndParlare()));
    trigger(*p.frame, QStringLiteral("mnuVF"));
    const QString maker = p.path(QStringLiteral("slow-maker"));
    QVERIFY(writeSlowMaker(maker, QStringLiteral(TABLE_MAKER)));
    // The cache lies in this program's own folder, where no table has been made yet, so the maker
    // has to run.
    p.frame->findChild<SharedLexicon*>()->useLexicon(
        std::make_unique<Lexicon>(QStringLiteral(TINY_GENERATOR), p.path(QStringLiteral("cache")), maker));
    auto* status = p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
    QVERIFY(status);

    // The stored records answer at once, and each key is taken while the table is made.
    typeInto(searchWindow(p)->queryField(), QStringLiteral("tenne"));
    QTRY_VERIFY(!searchWindow(p)->model()->isSearching());
    // tenne has a lexicon row in the earlier tests; its absence here shows that the table is not
    // ready.
    QCOMPARE(shownRows(p), QStringList{QStringLiteral("1|tenere|直説法（遠過去） 3|tenne")});
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("辞書を準備しています…"));
    typeInto(searchWindow(p)->queryField(), QStringLiteral("zoppetti"));
    QTRY_VERIFY(!searchWindow(p)->model()->isSearching());
    // No record holds this text and the lexicon cannot answer yet, so the list is empty for now.
    QCOMPARE(shownRows(p), QStringList());

    // No key is pressed in between: the finished table alone must make the search run again. The
    // wait is up to 60 seconds in place of Qt Test's default of 5, as the maker is slow.
    QTRY_COMPARE_WITH_TIMEOUT(shownRows(p), QStringList{QStringLiteral("zoppare — 命令法 3|||")}, 60000);
    QVERIFY(!status->isVisible());
    // The update must leave the typed text as it is.
    QCOMPARE(searchWindow(p)->queryField()->text(), QStringLiteral("zoppetti"));
    QVERIFY(p.boxes.shown.isEmpty());
}

// Widgets, focus and key events need a full QApplication, unlike a test of plain file errors.
QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
