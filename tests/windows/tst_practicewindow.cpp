// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicewindowfixture.h"

#include "lexicon.h"

#include "itemcatalogue.h"
#include "practice.h"
#include "practicechart.h"
#include "practicestatswindow.h"
#include "practicewindow.h"
#include "sharedlexicon.h"
#include "twips.h"
#include "typing.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolTip>

// The practice in the whole program: 表示 → 練習 and its pages, a group checked form by form, a missed group
// coming back, the status bar's count of reviews, a saved edit starting a form again, the lexicon's word against
// the card, an unreadable record at the start, and 練習の記録's pictures.

namespace {

// Drives the practice through its own window, menus and keys, and checks what reaches the practice
// record and the other windows. Typed answers go into the window's fields, the last Enter has them
// judged, and the store then holds one state for each form, with the day it is due. The window's
// summary, the status bar's count and the chart are compared with those states. Tests build their
// own Program and share nothing but the lexicon table made beforehand, so a helper called out of
// turn changes only its own test. Groups are named by record number and group number, {1, 0} being
// the first verb's present.
QStringList words(const char* text)
{
    // A word's place in the list is its field number in the record. Empty parts are kept by split,
    // so a doubled space would push every later form one field along, and a literal continued on
    // the next line needs its space at the end.
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// parlare with its meaning kept in the imperative's io slot and a slip in the remote past, and credere.
QByteArray twoVerbs()
{
    // Counting from 0, the infinitive is field 0, the present 5 to 10, the imperfect 11 to 16, the
    // remote past 41 to 46, the meaning 47 and the imperative 48 to 52. The tests use these
    // numbers directly: field 8 is parliamo, and field 46 is the slip parlorono, which other tests
    // count on.
    const QStringList parlare = words("parlare parlato parlante avere parlando "
                                      "parlo parli parla parliamo parlate parlano "
                                      "parlavo parlavi parlava parlavamo parlavate parlavano "
                                      "parlerò parlerai parlerà parleremo parlerete parleranno "
                                      "parli parli parli parliamo parliate parlino "
                                      "parlassi parlassi parlasse parlassimo parlaste parlassero "
                                      "parlerei parleresti parlerebbe parleremmo parlereste parlerebbero "
                                      "parlai parlasti parlò parlammo parlaste parlorono "
                                      "話す parla parli parliamo parlate parlino");
    const QStringList credere = words("credere creduto credente avere credendo "
                                      "credo credi crede crediamo credete credono "
                                      "credevo credevi credeva credevamo credevate credevano "
                                      "crederò crederai crederà crederemo crederete crederanno "
                                      "creda creda creda crediamo crediate credano "
                                      "credessi credessi credesse credessimo credeste credessero "
                                      "crederei crederesti crederebbe crederemmo credereste crederebbero "
                                      "credei credesti credé credemmo credeste crederono "
                                      "信じる credi creda crediamo credete credano");
    // The order decides the record numbers: parlare is record 1 and credere record 2, as the calls
    // to states() and the card's record checks expect.
    return recordBytes(parlare) + recordBytes(credere);
}

// Types the answers, Enter after each; the last Enter checks.
void answer(Program& p, const QStringList& typed)
{
    // Fields are taken from 0 upwards without gaps, so this serves a group whose fields are all
    // open. A group asked again, with some fields greyed, has to be typed field by field.
    for (int i = 0; i < typed.size(); ++i) {
        QLineEdit* field = practiceWindow(p)->answerField(i);
        // Checked before typing, since it shows that the Enter in the field before moved the focus
        // on. An empty answer still gets its Enter, which is how a form is left unanswered.
        QVERIFY(field->hasFocus());
        typeInto(field, typed[i]);
        QTest::keyClick(field, Qt::Key_Return);
    }
}

QString sqlitePath(Program& p)
{
    // The name is the one the program itself uses beside morvane.dat, so tests can look for the
    // file, or plant one, before the program has opened it.
    return p.path(QStringLiteral("morvane-practice.sqlite"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data feeds rows to the slot named without it. The helper below stands outside the slots section
// so that it isn't run as a test.
class TestPracticeWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test, so the table is there for the tests that have answers
    // checked.
    void initTestCase() { makeLexiconTable(); }
    void opensWithWhatIsDue();
    void settingsAreKeptInTheRecord();
    void firstAnswerMakesTheRecord();
    void checkedGroupShowsEachJudgement();
    void keysOneToFourChangeTheGrade();
    void statusBarCountsTheReviewsDue();
    void savedEditStartsTheFormAgain();
    void nextStartCountsTheReviewsDue();
    void openQuestionFollowsItsVerbThroughADelete_data();
    void openQuestionFollowsItsVerbThroughADelete();
    void lexiconsWordOpensTheCard();
    void checkWaitsForTheTableOnTheEventLoop();
    void unreadableRecordAtTheStart_data();
    void unreadableRecordAtTheStart();
    void practiceRecordPictures();

private:
    // Starts the program, opens the practice with only the present of every verb, and answers parlare's with a
    // slip, credere's all right, and parlare's again, right.
    void answerTheSitting(Program& p);
};

void TestPracticeWindow::opensWithWhatIsDue()
{
    Program p;
    // With the first sitting not yet begun there is nothing to count, so the label must be hidden
    // and not show a zero.
    QVERIFY(p.start(twoVerbs()));
    // Nothing is made before the first sitting.
    QVERIFY(!QFile::exists(sqlitePath(p)));
    // The label belongs to the main window, not to the practice, so it can be looked up before the
    // practice window exists.
    QVERIFY(child<QLabel>(p.frame.get(), QStringLiteral("lblReviewsDue"))->isHidden());

    QTest::keyClick(p.frame.get(), Qt::Key_L, Qt::ControlModifier);
    PracticeWindow* window = practiceWindow(p);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("活用の練習"));
    QCOMPARE(p.frame->mdiArea()->activeSubWindow(), window);
    // Nor by opening the practice: the first answer recorded makes the file.
    QVERIFY(!QFile::exists(sqlitePath(p)));
    // Two verbs of nine groups would give 18 new ones; the daily limit of 10 cuts the count shown.
    QCOMPARE(window->page(), PracticeWindow::Page::Start);
    // Two verbs of nine groups each, ten a day.
    QCOMPARE(window->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 10 件"));
    QVERIFY(child<QPushButton>(window, QStringLiteral("cmdStart"))->hasFocus());

    // Two groups for each of two verbs make 4, below the daily limit, so this count shows the
    // choice of groups itself.
    chooseGroups(p, {0, PracticeGroup::PrincipalParts});
    QCOMPARE(window->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 4 件"));
    auto* onCard = child<QRadioButton>(window, QStringLiteral("optCard"));
    QCOMPARE(onCard->text(), QStringLiteral("カードの動詞（parlare）(&D)"));
    // Limiting the sitting to the verb on the card halves the 4 to 2: parlare's present and its
    // principal parts.
    onCard->setChecked(true);
    QCOMPARE(window->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 2 件"));
    // With no group chosen there is nothing to ask, so the start button must be disabled as well
    // as the count being zero.
    chooseGroups(p, {});
    QCOMPARE(window->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 0 件"));
    QVERIFY(!child<QPushButton>(window, QStringLiteral("cmdStart"))->isEnabled());
}

void TestPracticeWindow::firstAnswerMakesTheRecord()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    // Read and write for the owner and read for the group is a mode a newly made file would seldom
    // get by itself, so the comparison further down shows that the record takes its permissions
    // from the data file.
    QVERIFY(QFile::setPermissions(p.path(QStringLiteral("morvane.dat")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {0});
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    QCOMPARE(practiceWindow(p)->page(), PracticeWindow::Page::Question);
    // A sitting begun and left without an answer leaves nothing behind.
    click(*practiceWindow(p), QStringLiteral("cmdClose"));
    QVERIFY(!practiceWindow(p)->isVisible());
    QVERIFY(!QFile::exists(sqlitePath(p)));
    // The pattern ends in a wildcard so that SQLite's side files, named after the database with
    // -journal or -wal added, would be found too.
    QCOMPARE(QDir(p.path(QString())).entryList({QStringLiteral("morvane-practice*")}, QDir::Files), QStringList());

    // Closing only hides the window: opened again it is still at the question, and the sitting
    // goes on without a new start.
    trigger(*p.frame, QStringLiteral("mnuVL"));
    QCOMPARE(practiceWindow(p)->page(), PracticeWindow::Page::Question);
    QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("parlare"));
    answer(p, words("parlo parli parla parliamo parlate parlano"));
    QVERIFY(QFile::exists(sqlitePath(p)));
    QCOMPARE(QFileInfo(sqlitePath(p)).permissions(), QFileInfo(p.path(QStringLiteral("morvane.dat"))).permissions());
    QList<PracticeStore::FormState> states;
    QVERIFY(p.frame->practice().store().states({1, 0}, &states));
    // States are kept by form and not by group, so one checked group of the present leaves six.
    QCOMPARE(states.size(), 6);
}

void TestPracticeWindow::settingsAreKeptInTheRecord()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    auto* newPerDay = child<QSpinBox>(practiceWindow(p), QStringLiteral("spnNewPerDay"));
    auto* retention = child<QSpinBox>(practiceWindow(p), QStringLiteral("spnRetention"));
    // These are the values a folder without a record starts with. They are read before anything is
    // changed, so the later comparison can't pass on defaults.
    QCOMPARE(newPerDay->value(), 10);
    QCOMPARE(retention->value(), 90);
    auto* longest = child<QSpinBox>(practiceWindow(p), QStringLiteral("spnMaximumInterval"));
    QCOMPARE(longest->value(), 36500);
    longest->setValue(400);
    newPerDay->setValue(3);
    // The count follows the spin box at once: four tenses or more are on offer, but the new limit
    // of 3 now cuts them.
    QCOMPARE(practiceWindow(p)->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 3 件"));
    retention->setValue(80);
    p.frame->close();
    // The frame is destroyed and not only closed, so nothing kept in memory can supply the
    // settings to the second start.
    p.frame.reset();

    // The program's next start in the same folder.
    QVERIFY(p.start(QByteArray(), false));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    QCOMPARE(child<QSpinBox>(practiceWindow(p), QStringLiteral("spnNewPerDay"))->value(), 3);
    QCOMPARE(child<QSpinBox>(practiceWindow(p), QStringLiteral("spnRetention"))->value(), 80);
    QCOMPARE(child<QSpinBox>(practiceWindow(p), QStringLiteral("spnMaximumInterval"))->value(), 400);
    // The store is asked as well as the spin box, since it is the store's value that must survive
    // the restart.
    QCOMPARE(p.frame->practice().store().maximumInterval(), 400);
    // At 80 % a first right answer waits eight days, not three.
    chooseGroups(p, {0});
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    answer(p, words("parlo parli parla parliamo parlate parlano"));
    QList<PracticeStore::FormState> states;
    QVERIFY(p.frame->practice().store().states({1, 0}, &states));
    // Only the first state is looked at; all six answers were right and would be scheduled alike.
    // A lower wanted retention allows a longer wait before the next review.
    QCOMPARE(states.value(0).dueDay - p.frame->practice().today(), 8);
}

// Ends with parlare's first answers checked and its verdicts still on the page. Callers who need
// credere's answers press cmdNext and type them themselves, and the cmdNext button keeps the focus
// until then.
void TestPracticeWindow::answerTheSitting(Program& p)
{
    QVERIFY(p.start(twoVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {0});
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    PracticeWindow* window = practiceWindow(p);
    QCOMPARE(window->page(), PracticeWindow::Page::Question);
    QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("parlare"));
    QCOMPARE(text(p, QStringLiteral("lblMeaning")), QStringLiteral("話す"));
    QCOMPARE(text(p, QStringLiteral("lblHeading")), QStringLiteral("直説法（現在）"));
    // One answer for each judgement: right, a wrong accent, a form of another tense, right in
    // spite of a leading space and a capital, none at all, and right.
    answer(p, {QStringLiteral("parlo"), QStringLiteral("parlì"), QStringLiteral("parlò"), QStringLiteral(" Parliamo"),
               QString(), QStringLiteral("parlano")});
}

void TestPracticeWindow::checkedGroupShowsEachJudgement()
{
    Program p;
    answerTheSitting(p);
    PracticeWindow* window = practiceWindow(p);
    // Listed by field, io to loro. A wrong form shows the card's form after its mark, and parlò is
    // recognised as lui's remote past, so its note names that tense.
    const QStringList marks{"○", "△ parli", "× parla", "○", "× parlate", "○"};
    const QStringList notes{"", "アクセントに注意", "直説法（遠過去） lui/lei の形です", "", "未回答", ""};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(plain(text(p, QStringLiteral("lblVerdict_%1").arg(i))), marks[i]);
        QCOMPARE(text(p, QStringLiteral("lblNote_%1").arg(i)), notes[i]);
        // Once judged, the typed answers can't be altered; a change of mind goes through the grade
        // keys instead.
        QVERIFY(window->answerField(i)->isReadOnly());
    }
    // The card's form in a colour of its own.
    QVERIFY(text(p, QStringLiteral("lblVerdict_2")).contains(QStringLiteral("#0b4fa8\">parla<")));
    auto* next = child<QPushButton>(window, QStringLiteral("cmdNext"));
    QVERIFY(next->hasFocus());

    // Enter goes on: credere, all right; then parlare again, missed before.
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("credere"));
    // Two are left because parlare's group, with two misses, was put back behind credere's: one
    // new question and one repeat.
    QCOMPARE(text(p, QStringLiteral("lblProgress")), QStringLiteral("残り 2"));
    answer(p, words("credo credi crede crediamo credete credono"));
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("parlare"));
    QCOMPARE(text(p, QStringLiteral("lblProgress")), QStringLiteral("もう一度・残り 1"));
    // Only the two forms missed are asked again (the accent slip is not missed); the others are shown, greyed.
    const QStringList shown{"parlo", "parli", "", "parliamo", "", "parlano"};
    for (int i = 0; i < 6; ++i) {
        // A field is open just where the list above has an empty string, that is for lui and voi.
        QCOMPARE(window->answerField(i)->isEnabled(), shown[i].isEmpty());
        QCOMPARE(window->answerField(i)->text(), shown[i]);
    }
    for (const auto& [i, form] : {std::pair{2, "parla"}, std::pair{4, "parlate"}}) {
        // The focus skips the greyed fields: it starts at lui, and Enter there takes it straight
        // to voi, whose Enter checks.
        QVERIFY(window->answerField(i)->hasFocus());
        typeInto(window->answerField(i), QString::fromUtf8(form));
        QTest::keyClick(window->answerField(i), Qt::Key_Return);
    }
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(window->page(), PracticeWindow::Page::Finished);
    // The 9 are parlare's 3 clean answers and credere's 6; the accent slip doesn't count as right,
    // and the repeat changes nothing. Reviews are counted by group: parlare's tomorrow, and
    // credere's with it within seven days.
    QCOMPARE(text(p, QStringLiteral("lblSummary")),
             QStringLiteral("この練習はここまでです。\n2 問に答えました（やり直しは 1 回）。\n"
                            "初めの答えで 12 形のうち 9 形が正解でした。\n復習は明日 1 件、7 日のうちに 2 件です。"));

    // The schedule has the first answers: parlare's misses due tomorrow, its other forms and credere's later.
    PracticeStore& store = p.frame->practice().store();
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states({1, 0}, &states));
    QList<int> intervals;
    for (const PracticeStore::FormState& s : states)
        intervals << s.dueDay - p.frame->practice().today();
    // A right form waits 3 days, the accent slip 2 and a miss 1. Lui and voi stay at 1 although
    // they were right the second time, so repeats within the sitting don't lengthen the wait.
    QCOMPARE(intervals, (QList<int>{3, 2, 1, 3, 1, 3}));
}

void TestPracticeWindow::keysOneToFourChangeTheGrade()
{
    Program p;
    answerTheSitting(p);
    PracticeWindow* window = practiceWindow(p);
    // Reads the labels anew at each call, so the same lambda serves before and after the keys.
    const auto grades = [&] {
        QStringList shown;
        for (int i = 0; i < 6; ++i)
            shown << text(p, QStringLiteral("lblGrade_%1").arg(i));
        return shown;
    };
    // The grades given by the check itself: right is 3, a wrong accent 2, and a wrong or missing
    // answer 1.
    QCOMPARE(grades(), (QStringList{"3 正解", "2 難しい", "1 もう一度", "3 正解", "1 もう一度", "3 正解"}));
    // 4 with the focus on 次へ: every form was easy; then 1 in lui's field: that one was a guess.
    auto* next = child<QPushButton>(window, QStringLiteral("cmdNext"));
    // The focus decides how far a digit reaches: on the button it grades all six forms, in an
    // answer field that field's form alone.
    QTest::keyClick(next, Qt::Key_4);
    QCOMPARE(grades(), (QStringList{"4 簡単", "4 簡単", "4 簡単", "4 簡単", "4 簡単", "4 簡単"}));
    // The field is read-only after the check, so the digit is taken as a grade and not typed into
    // the answer.
    window->answerField(2)->setFocus();
    QTest::keyClick(window->answerField(2), Qt::Key_1);
    QCOMPARE(grades(), (QStringList{"4 簡単", "4 簡単", "1 もう一度", "4 簡単", "4 簡単", "4 簡単"}));

    QList<PracticeStore::FormState> states;
    QVERIFY(p.frame->practice().store().states({1, 0}, &states));
    QList<int> intervals;
    for (const PracticeStore::FormState& s : states)
        intervals << s.dueDay - p.frame->practice().today();
    // An easy form waits 8 days and a miss 1. The states hold the last grade given, as if the
    // check had given it: tu goes from 2 days to 8, and lui from 1 to 8 and back to 1.
    QCOMPARE(intervals, (QList<int>{8, 8, 1, 8, 8, 8}));
    // Only lui comes back after credere.
    QTest::keyClick(next, Qt::Key_Return);
    answer(p, words("credo credi crede crediamo credete credono"));
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(text(p, QStringLiteral("lblProgress")), QStringLiteral("もう一度・残り 1"));
    QVERIFY(window->answerField(2)->hasFocus());
    // Voi was left unanswered at first, but its later grade of 4 takes it out of the repeat, so
    // its field is greyed.
    QVERIFY(!window->answerField(4)->isEnabled());
}

void TestPracticeWindow::statusBarCountsTheReviewsDue()
{
    Program p;
    answerTheSitting(p);
    QTest::keyClick(child<QPushButton>(practiceWindow(p), QStringLiteral("cmdNext")), Qt::Key_Return);
    answer(p, words("credo credi crede crediamo credete credono"));
    Practice& practice = p.frame->practice();
    auto* label = child<QLabel>(p.frame.get(), QStringLiteral("lblReviewsDue"));
    // Both groups have been answered today and neither is due before tomorrow, so the count stays
    // hidden.
    QVERIFY(label->isHidden());

    const qreal dpi = Twips::dpi(p.frame.get());
    const QDateTime now = QDateTime::currentDateTime();
    // After one day only parlare's group is due, through its misses; after three, credere's joins
    // it. Day 0 comes last to show that the label is hidden again once nothing is due.
    for (const auto& [days, shown] : {std::pair{1, "復習 1 問"}, std::pair{3, "復習 2 問"}, std::pair{0, ""}}) {
        // The copy days = days is needed because C++17 doesn't let a lambda capture a structured
        // binding by its bare name. The clock is held by value, as it outlives this pass of the
        // loop.
        practice.setClock([now, days = days] { return now.addDays(days); });
        // The count is asked for by hand, so the test needn't wait for the program to notice the
        // new day.
        practice.refreshDue();
        QCOMPARE(label->isVisible(), days > 0);
        if (days > 0)
            QCOMPARE(label->text(), QString::fromUtf8(shown));
        // The record scroll bar makes room for it.
        QCOMPARE(recordScroll(*p.frame)->width(), Twips::toPixels(days > 0 ? 7368 - 1440 : 7368, dpi));
    }
}

void TestPracticeWindow::savedEditStartsTheFormAgain()
{
    Program p;
    answerTheSitting(p);
    auto* label = child<QLabel>(p.frame.get(), QStringLiteral("lblReviewsDue"));
    QVERIFY(label->isHidden());
    // On the card: parlare's noi edited, then > saves it.
    trigger(*p.frame, QStringLiteral("mnuVC"));
    QCOMPARE(p.controller().currentRecord(), 1);
    // Field 8 is the present's fourth form, noi, as the present starts at field 5. Typing alone
    // changes only the card; the state is dropped by the save.
    typeInto(p.field(8), QStringLiteral("parliammo"));
    click(p.card(), QStringLiteral("cmdSelectCard_2"));
    QCOMPARE(p.controller().currentRecord(), 2);

    QList<PracticeStore::FormState> states;
    QVERIFY(p.frame->practice().store().states({1, 0}, &states));
    QList<int> fields;
    for (const PracticeStore::FormState& s : states)
        fields << s.item;
    // Field 8 is gone and its five neighbours keep their states, so an edit costs only the form
    // that was changed.
    QCOMPARE(fields, (QList<int>{5, 6, 7, 9, 10}));
    // Its group falls due today.
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("復習 1 問"));
}

void TestPracticeWindow::openQuestionFollowsItsVerbThroughADelete_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("goesOn");
    // The rows delete record 1, 2 or 4 while the question is about record 2: the verb moves down
    // to 1, goes away, or stays where it is.
    QTest::newRow("a verb before it: the question goes on") << 1 << true;
    QTest::newRow("its own verb: the sitting of that verb ends") << 2 << false;
    QTest::newRow("a verb after it: nothing moves") << 4 << true;
}

void TestPracticeWindow::openQuestionFollowsItsVerbThroughADelete()
{
    QFETCH(int, deleted);
    QFETCH(bool, goesOn);
    // Five verbs, each form naming its verb: "verbo<k>", "r<k>f<field>".
    QByteArray five;
    for (int k = 1; k <= 5; ++k) {
        QStringList fields{QStringLiteral("verbo%1").arg(k)};
        // Every field is filled, so each form tells both its verb and its field: r2f8 can only be
        // verbo2's field 8. A state left on the wrong verb is then seen from its text.
        for (int f = 1; f < VerbRecord::FieldCount; ++f)
            fields << QStringLiteral("r%1f%2").arg(k).arg(f);
        five += recordBytes(fields);
    }
    Program p;
    QVERIFY(p.start(five));
    QVERIFY(p.controller().openRecord(2));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {0, PracticeGroup::PrincipalParts});
    // The sitting is limited to the verb on the card, record 2, which gives exactly two groups to
    // ask.
    child<QRadioButton>(practiceWindow(p), QStringLiteral("optCard"))->setChecked(true);
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("verbo2"));
    // Builds the right answers from the fields the catalogue lists for the group, in the order
    // they are asked.
    const auto typed = [](int k, int group) {
        QStringList forms;
        for (const int item : ItemCatalogue::items(group))
            forms << QStringLiteral("r%1f%2").arg(k).arg(item);
        return forms;
    };
    // Whichever of the two groups comes first is answered; the other's question is left open.
    const auto shownGroup = [&p] {
        return text(p, QStringLiteral("lblHeading")) == QStringLiteral("基本形") ? int(PracticeGroup::PrincipalParts)
                                                                                 : 0;
    };
    const int first = shownGroup();
    answer(p, typed(2, first));
    click(*practiceWindow(p), QStringLiteral("cmdNext"));
    // The other of the two groups. Checking the heading against it makes sure a second question is
    // really open before the delete.
    const int open = first == 0 ? int(PracticeGroup::PrincipalParts) : 0;
    QCOMPARE(shownGroup(), open);

    // That question left open; a verb deleted from the card.
    QVERIFY(p.controller().openRecord(deleted));
    // The answer to the delete's question has to be in place before the menu is triggered, as the
    // box is answered while the command runs.
    p.boxes.answers = {true};
    trigger(*p.frame, QStringLiteral("mnuED"));
    QCOMPARE(p.frame->records().recordCount(), 4);
    trigger(*p.frame, QStringLiteral("mnuVL"));
    PracticeWindow* window = practiceWindow(p);
    if (goesOn) {
        QCOMPARE(window->page(), PracticeWindow::Page::Question);
        QCOMPARE(text(p, QStringLiteral("lblVerb")), QStringLiteral("verbo2"));
        // The verb may have a new record number by now, but the right answers are still verbo2's.
        // The answers are typed from the first field, as the question was left untouched.
        answer(p, typed(2, open));
        for (int i = 0; i < ItemCatalogue::items(open).size(); ++i)
            QCOMPARE(plain(text(p, QStringLiteral("lblVerdict_%1").arg(i))), QStringLiteral("○"));
    } else {
        QVERIFY(window->page() != PracticeWindow::Page::Question);
    }

    // Every state is on the verb it was made for: the forms it holds name the verb at its record.
    PracticeStore& store = p.frame->practice().store();
    int states = 0;
    for (int r = 1; r <= 4; ++r) {
        VerbRecord record;
        QVERIFY(p.frame->records().readRecord(r, record));
        // Cuts off the five letters of verbo: verbo3 gives 3, so the forms held for that record
        // must begin with r3f.
        const QString k = record.field(0).trimmed().mid(5);
        for (const int g : {0, int(PracticeGroup::PrincipalParts)}) {
            QList<PracticeStore::FormState> held;
            QVERIFY(store.states({r, g}, &held));
            for (const PracticeStore::FormState& s : held) {
                QVERIFY2(s.expected.startsWith(QStringLiteral("r%1f").arg(k)),
                         qPrintable(QStringLiteral("record %1 holds %2").arg(r).arg(s.expected)));
                ++states;
            }
        }
    }
    // Ten are the present's six forms and the principal parts' four, both groups having been
    // answered. When verbo2 itself is deleted, the states of its first group must go with it.
    // Counting them keeps the loop above from passing on empty lists.
    QCOMPARE(states, goesOn ? 10 : 0);
}

void TestPracticeWindow::nextStartCountsTheReviewsDue()
{
    Program p;
    answerTheSitting(p);
    trigger(*p.frame, QStringLiteral("mnuVC"));
    // The edit makes a group fall due today, so the next start has something to count without a
    // changed clock.
    typeInto(p.field(8), QStringLiteral("parliammo"));
    click(p.card(), QStringLiteral("cmdSelectCard_2"));
    auto* label = child<QLabel>(p.frame.get(), QStringLiteral("lblReviewsDue"));
    QCOMPARE(label->text(), QStringLiteral("復習 1 問"));
    p.frame->close();
    p.frame.reset();

    QVERIFY(p.start(QByteArray(), false));
    // The label of the first start was destroyed with its frame, so the pointer has to be looked
    // up again.
    label = child<QLabel>(p.frame.get(), QStringLiteral("lblReviewsDue"));
    // The count comes after start() has returned, from the event loop, and the macro keeps that
    // loop running until the label appears.
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("復習 1 問"));
    // Counted aside: the record itself waits until it is needed, here by a save.
    QVERIFY(!p.frame->practice().isOpen());
    trigger(*p.frame, QStringLiteral("mnuVC"));
    // Nothing was edited this time, yet going on to the next card is enough to open the record,
    // and the count must not change by it.
    click(p.card(), QStringLiteral("cmdSelectCard_2"));
    QVERIFY(p.frame->practice().isOpen());
    QCOMPARE(label->text(), QStringLiteral("復習 1 問"));
    QVERIFY(p.boxes.shown.isEmpty());
}

void TestPracticeWindow::lexiconsWordOpensTheCard()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    // The outcome rests on the installed lexicon, so without it the test is skipped and not
    // failed.
    if (!p.frame->findChild<SharedLexicon*>()->isAvailable())
        QSKIP("Apertium's Italian lexicon is not installed");
    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {int(VerbRecord::Tense::RemotePast)});
    child<QRadioButton>(practiceWindow(p), QStringLiteral("optCard"))->setChecked(true);
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    // The last answer is the right Italian form, while the card has parlorono; the first five
    // agree with both.
    answer(p, words("parlai parlasti parlò parlammo parlaste parlarono"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(plain(text(p, QStringLiteral("lblVerdict_%1").arg(i))), QStringLiteral("○"));
    QCOMPARE(plain(text(p, QStringLiteral("lblVerdict_5"))), QStringLiteral("○"));
    // The answer counts as right on the lexicon's word, and the note names both forms so that the
    // learner can see why.
    QCOMPARE(text(p, QStringLiteral("lblNote_5")), QStringLiteral("カードでは parlorono、辞書では parlarono"));
    auto* open = child<QPushButton>(practiceWindow(p), QStringLiteral("cmdOpenCard_5"));
    QVERIFY(open->isVisible());
    QVERIFY(child<QPushButton>(practiceWindow(p), QStringLiteral("cmdOpenCard_4"))->isHidden());
    // The button leads to the field that disagrees: loro of the remote past, the one holding
    // parlorono.
    open->click();
    QCOMPARE(p.frame->mdiArea()->activeSubWindow(), &p.card());
    QVERIFY(p.field(VerbRecord::formField(VerbRecord::Tense::RemotePast, 5))->hasFocus());
}

void TestPracticeWindow::checkWaitsForTheTableOnTheEventLoop()
{
    Program p;
    QVERIFY(p.start(twoVerbs()));
    const QString maker = p.path(QStringLiteral("slow-maker"));
    QVERIFY(writeSlowMaker(maker, QStringLiteral(TABLE_MAKER)));
    // Put in before the practice window opens, since the opening starts the making of the table.
    // The cache lies in the test's own folder, so no table made earlier can be picked up, and
    // SharedLexicon takes over the new Lexicon.
    p.frame->findChild<SharedLexicon*>()->useLexicon(
        std::make_unique<Lexicon>(QStringLiteral(TINY_GENERATOR), p.path(QStringLiteral("cache")), maker));
    trigger(*p.frame, QStringLiteral("mnuVL"));
    chooseGroups(p, {int(VerbRecord::Tense::RemotePast)});
    child<QRadioButton>(practiceWindow(p), QStringLiteral("optCard"))->setChecked(true);
    click(*practiceWindow(p), QStringLiteral("cmdStart"));
    answer(p, words("parlai parlasti parlò parlammo parlaste parlarono"));

    // The check waits for the table the window's opening began to make, and the window goes on meanwhile.
    auto* status = p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"));
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("辞書を準備しています…"));
    // No verdict and fields still open to typing: the check has been asked for but nothing is
    // judged until the table is there.
    QCOMPARE(text(p, QStringLiteral("lblVerdict_0")), QString());
    QVERIFY(!practiceWindow(p)->answerField(0)->isReadOnly());
    // Up to a minute is allowed for the slow maker; the wait ends as soon as the first verdict
    // appears.
    QTRY_COMPARE_WITH_TIMEOUT(plain(text(p, QStringLiteral("lblVerdict_0"))), QStringLiteral("○"), 60000);
    QCOMPARE(plain(text(p, QStringLiteral("lblVerdict_2"))), QStringLiteral("○"));
    QVERIFY(practiceWindow(p)->answerField(5)->isReadOnly());
    // The notice goes away by itself, and the empty list of boxes shows that the wait ended
    // without an error message.
    QVERIFY(!status->isVisible());
    QVERIFY(p.boxes.shown.isEmpty());
}

void TestPracticeWindow::unreadableRecordAtTheStart_data()
{
    QTest::addColumn<bool>("startNew");
    QTest::newRow("kept as it is") << false;
    QTest::newRow("set aside for a new one") << true;
}

void TestPracticeWindow::unreadableRecordAtTheStart()
{
    QFETCH(bool, startNew);
    Program p;
    // A filled SQLite database begins with a fixed header text, so a file of nothing but q is
    // refused with "file is not a database", the reason quoted in the question.
    const QByteArray garbage(4096, 'q');
    QVERIFY(writeFile(sqlitePath(p), garbage));
    // Given before the start, because the question comes up while the program is starting and
    // finds its answer here.
    p.boxes.answers.push_back(startNew);
    QVERIFY(p.start(twoVerbs()));
    const QString question =
        QStringLiteral("練習の記録を読めません。\nfile is not a database\n\n新しい練習の記録を始めますか？\n"
                       "読めない記録は消さずに、別の名前にして残します。");
    // Told when the count of reviews would have come, just after the first window.
    QTRY_COMPARE(p.boxes.shown.value(0), question);
    // The cards go on working either way.
    QCOMPARE(p.label(), QStringLiteral("1"));
    const QDir dir(p.path(QString()));
    const QStringList aside =
        dir.entryList({QStringLiteral("morvane-practice.unreadable-*.sqlite")}, QDir::Files, QDir::Name);
    if (!startNew) {
        QCOMPARE(p.boxes.shown.size(), 1);
        // Declined means untouched: the bytes are the same, nothing is set aside, and the practice
        // stays closed.
        QCOMPARE(readFile(sqlitePath(p)), garbage);
        QVERIFY(aside.isEmpty());
        QVERIFY(!p.frame->practice().isOpen());
        // Asked again when the practice is wanted.
        trigger(*p.frame, QStringLiteral("mnuVL"));
        QCOMPARE(p.boxes.shown.value(1), question);
        // Either is right here: the window was never made, or it was made and not shown.
        QVERIFY(!practiceWindow(p) || !practiceWindow(p)->isVisible());
        return;
    }
    QCOMPARE(aside.size(), 1);
    // The second box tells the name the old record was given, and the file of that name must hold
    // the old bytes unchanged.
    QCOMPARE(p.boxes.shown.value(1), QStringLiteral("読めない練習の記録を %1 として残しました。").arg(aside[0]));
    QCOMPARE(readFile(dir.filePath(aside[0])), garbage);
    QVERIFY(p.frame->practice().isOpen());
    trigger(*p.frame, QStringLiteral("mnuVL"));
    // The new record starts from the beginning, with no reviews and the default of ten new groups
    // a day.
    QCOMPARE(practiceWindow(p)->dueLabel()->text(), QStringLiteral("復習 0 件・新しい活用 10 件"));
}

void TestPracticeWindow::practiceRecordPictures()
{
    Program p;
    answerTheSitting(p);
    trigger(*p.frame, QStringLiteral("mnuVS"));
    PracticeStatsWindow* window = p.frame->practiceRecordWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("練習の記録"));
    PracticeChart& chart = *window->chart();
    // parlare's present: lui/lei and voi missed, tu with a wrong accent (not wrong).
    QCOMPARE(chart.cellText(7), QStringLiteral("直説法（現在） 3: 1 回のうち 1 回まちがい（100%）"));
    QCOMPARE(chart.cellText(6), QStringLiteral("直説法（現在） 2: 1 回のうち 0 回まちがい（0%）"));
    QCOMPARE(chart.cellText(12), QStringLiteral("直説法（半過去） 2: この 30 日の答えはありません"));
    // Field 47 holds the meaning in place of an imperative io, so it has no cell; 48 is the
    // imperative's first form, tu.
    QVERIFY(chart.cellOf(48).isValid() && chart.cellOf(47).isNull());
    // The imperative's tu stands under the others' tu.
    QCOMPARE(chart.cellOf(48).left(), chart.cellOf(6).left());
    // Fourteen days with today first. parlare's group appears once, tomorrow, the day of its
    // earliest form, though some of its forms wait three days. credere was not answered here and
    // so is missing.
    QCOMPARE(chart.data().forecast, (QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(chart.data().weeks.size(), PracticeStatsWindow::Weeks);
    const PracticeStore::WeekCounts thisWeek = chart.data().weeks.last();
    QCOMPARE(thisWeek.answers, 6);
    // Three of six, because the accent slip isn't counted as right here, while its cell above
    // doesn't count it as wrong.
    QCOMPARE(thisWeek.right, 3);
    // Grabbing has the chart painted into a picture, so its drawing code runs with real counts.
    QVERIFY(!chart.grab().isNull());

    // The count when the pointer rests on a cell.
    const QPoint centre = chart.cellOf(7).center();
    // The event carries the place twice, in the chart's coordinates to find the cell and in the
    // screen's to place the tip.
    QHelpEvent hover(QEvent::ToolTip, centre, chart.mapToGlobal(centre));
    QApplication::sendEvent(&chart, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), chart.cellText(7));
}

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestPracticeWindow)
#include "tst_practicewindow.moc"
