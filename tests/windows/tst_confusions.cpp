// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicewindowfixture.h"

#include "itemcatalogue.h"
#include "mainwindow.h"
#include "practice.h"
#include "practicestatswindow.h"
#include "practicestore.h"
#include "typing.h"

#include <QAction>
#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// 練習の記録's part "取り違え": the places the learner typed for each other over the last 90 days, by places, with
// the verbs; この取り違えを練習 drills the one chosen in the practice window.
namespace {

// Both are field numbers within a record for the same person, noi (3, counted from 0), in two
// tenses. They serve as answer items, as input to ItemCatalogue::groupOf and as byte offsets in
// futureAsConditional, so changing one also changes which texts the tests must expect.
const int FutureNoi = VerbRecord::formField(VerbRecord::Tense::IndicativeFuture, 3);
const int ConditionalNoi = VerbRecord::formField(VerbRecord::Tense::ConditionalPresent, 3);

// parlare's and cantare's future noi typed for their conditional daysAgo days ago (cantare a day later).
bool recordConfusions(Program& p, int daysAgo)
{
    const int today = int(QDate::currentDate().toJulianDay());
    PracticeStore store;
    // The log is filled before the program runs. The store is a local, so it is destroyed on
    // return, ahead of the start that openRecord makes.
    if (!store.open(p.path(PracticeStore::FileName), 0600))
        return false;
    const QList<std::pair<QString, QString>> verbs = {{QStringLiteral("cantare"), QStringLiteral("canter")},
                                                      {QStringLiteral("parlare"), QStringLiteral("parler")}};
    for (int v = 0; v < 2; ++v) {
        PracticeStore::GroupAnswer a;
        a.group = {v + 1, ItemCatalogue::groupOf(FutureNoi)};
        a.infinitive = verbs[v].first;
        // The second verb is the newer one: with daysAgo 3, cantare is dated 4 days back and
        // parlare 3. With daysAgo 90 they lie 91 and 90 days back, and the list must then be
        // empty.
        a.day = today - daysAgo - (1 - v);
        // For parlare this logs parleremmo as typed where parleremo is right, graded Again.
        a.answers << PracticeStore::LoggedAnswer{FutureNoi, verbs[v].second + QStringLiteral("emmo"),
                                                 verbs[v].second + QStringLiteral("emo"), FsrsScheduler::Grade::Again};
        PracticeStore::AnswerDetail detail;
        // The detail names the place whose form was typed, which ties the wrong answer to a second
        // place. One answer is logged, so one detail goes with it.
        detail.typedItem = ConditionalNoi;
        a.details << detail;
        if (!store.record(a))
            return false;
    }
    return true;
}

// The three verbs with their conditional noi written as their future noi, so no card tells the two apart.
QByteArray futureAsConditional()
{
    QByteArray bytes = threeVerbs();
    // Steps from record to record. Each replacement is as long as the field it covers, so the size
    // and all later offsets stay as they were.
    for (qsizetype at = 0; at < bytes.size(); at += VerbRecord::RecordLength) {
        const qsizetype future = at + qsizetype(FutureNoi) * VerbRecord::FieldLength;
        bytes.replace(at + qsizetype(ConditionalNoi) * VerbRecord::FieldLength, VerbRecord::FieldLength,
                      bytes.mid(future, VerbRecord::FieldLength));
    }
    return bytes;
}

// The record opened from its menu item over those answers; null where any step failed.
PracticeStatsWindow* openRecord(Program& p, int daysAgo, const QByteArray& cards = threeVerbs())
{
    // The order matters: the answers must be in the store before the program starts. If writing
    // them fails, the program is not started at all.
    if (!recordConfusions(p, daysAgo) || !p.start(cards))
        return nullptr;
    trigger(*p.frame, QStringLiteral("mnuVS"));
    return p.frame->practiceRecordWindow();
}

} // namespace

// Each test builds its own Program, logs two wrong answers through openRecord and then works the
// record window: first what it lists, then when its command is enabled, then a whole sitting, and
// last the case where the verbs offer nothing to drill. Slots ending in _data supply the rows for
// the slot of the same name.
class TestConfusions : public QObject {
    Q_OBJECT

private slots:
    void listed_data();
    void listed();
    void practiseCommand_data();
    void practiseCommand();
    void sittingOfTheConfusion();
    void noVerbTellsThePlacesApart();
};

void TestConfusions::listed_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QStringList>("lines");
    // Two answers on different verbs make one line counting 2. Its example is parlare's pair of
    // forms, and parlare, answered last, stands before cantare.
    QTest::newRow("this week") << 3
                               << QStringList{
                                      QStringLiteral("直説法（未来） noi と条件法（現在） noi: 2 回（parleremo ↔ "
                                                     "parleremmo）\n（parlare、cantare）")};
    // An empty result is still a line of the list, which is why practiseCommand has a row that
    // chooses it.
    QTest::newRow("long ago") << 90 << QStringList{QStringLiteral("この 90 日の取り違えはありません")};
}

void TestConfusions::listed()
{
    QFETCH(int, daysAgo);
    QFETCH(QStringList, lines);
    Program p;
    PracticeStatsWindow* window = openRecord(p, daysAgo);
    QVERIFY(window && window->isVisible());
    QListWidget* list = window->findChild<QListWidget*>(QStringLiteral("lstConfusions"));
    QVERIFY(list && list->isVisible());
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, lines);
}

void TestConfusions::practiseCommand_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no line chosen") << 3 << -1 << false;
    QTest::newRow("the line that there is none") << 90 << 0 << false;
    QTest::newRow("a confusion chosen") << 3 << 0 << true;
}

void TestConfusions::practiseCommand()
{
    QFETCH(int, daysAgo);
    QFETCH(int, chosen);
    QFETCH(bool, enabled);
    Program p;
    PracticeStatsWindow* window = openRecord(p, daysAgo);
    QVERIFY(window && window->isVisible());
    auto* list = window->findChild<QListWidget*>(QStringLiteral("lstConfusions"));
    auto* button = window->findChild<QPushButton*>(QStringLiteral("cmdPractiseConfusion"));
    QVERIFY(list && button && button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("この取り違えを練習(&P)"));
    // The same command in the list's context menu.
    QVERIFY(list->actions().contains(window->practiseConfusion()));
    // Checked before any row is chosen: the window opens with no confusion selected, whatever the
    // list holds.
    QVERIFY(!button->isEnabled());
    if (chosen >= 0)
        list->setCurrentRow(chosen);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(window->practiseConfusion()->isEnabled(), enabled);
    // Clicked in the disabled cases too, where Qt ignores the click, so no practice window may
    // have come up.
    button->click();
    PracticeWindow* practice = p.frame->practiceWindow();
    if (!enabled) {
        QVERIFY(!practice || !practice->isVisible());
        return;
    }
    // The sitting starts at its first question, one of the two places, the record with its forms set aside.
    QVERIFY(practice && practice->isVisible());
    QCOMPARE(practice->page(), PracticeWindow::Page::Question);
    // Either place may be asked first, so both headings are accepted.
    QVERIFY(QStringList({"直説法（未来）", "条件法（現在）"}).contains(text(p, QStringLiteral("lblHeading"))));
    QVERIFY(practice->answerField(0)->isVisible() && practice->answerField(0)->text().isEmpty());
    QVERIFY(!practice->answerField(1)->isVisible());
    QVERIFY(window->isMinimized());
    // Chosen again once the record comes back forward.
    p.frame->showPracticeRecord();
    QCOMPARE(list->currentRow(), chosen);
    QVERIFY(button->isEnabled());
}

void TestConfusions::sittingOfTheConfusion()
{
    Program p;
    PracticeStatsWindow* window = openRecord(p, 3);
    QVERIFY(window);
    window->confusions()->setCurrentRow(0);
    window->practiseConfusion()->trigger();
    PracticeWindow* practice = p.frame->practiceWindow();
    QVERIFY(practice);
    // Every verb at both places, the places taking turns; each right form typed is right.
    QStringList places;
    QStringList verbs;
    // Three verbs at two places give 6 questions. The limit of 10 ends the loop if the sitting
    // never finishes, and the size check below then fails instead of the test hanging.
    while (practice->page() == PracticeWindow::Page::Question && places.size() < 10) {
        const QString heading = text(p, QStringLiteral("lblHeading"));
        const QString verb = text(p, QStringLiteral("lblVerb"));
        // Nothing of the previous question may remain: note, verdict and answer field are all
        // empty before typing.
        QCOMPARE(text(p, QStringLiteral("lblNote_0")), QString());
        QCOMPARE(child<QLabel>(practice, QStringLiteral("lblVerdict_0"))->text(), QString());
        QCOMPARE(practice->answerField(0)->text(), QString());
        const int item = heading == QStringLiteral("直説法（未来）") ? FutureNoi : ConditionalNoi;
        places << heading;
        verbs << verb + QLatin1Char(':') + heading;
        // The sample verbs' forms are the first four letters of the infinitive, a hyphen and the
        // form's number counted from FirstForm, so the right answer can be computed from the
        // heading and the verb.
        typeInto(practice->answerField(0),
                 QStringLiteral("%1-%2").arg(verb.left(4)).arg(item - VerbRecord::index(VerbRecord::Field::FirstForm)));
        QTest::keyClick(practice->answerField(0), Qt::Key_Return);
        QCOMPARE(plain(child<QLabel>(practice, QStringLiteral("lblVerdict_0"))->text()), QStringLiteral("○"));
        // The first Return has the answer judged, the second moves on. It goes to whichever widget
        // holds the focus by then, which need not be the answer field.
        QTest::keyClick(practice->focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(places.size(), 6);
    for (int i = 1; i < places.size(); ++i)
        QVERIFY(places[i] != places[i - 1]);
    // The order of the verbs is left open, so the pairs are sorted before comparing. Only the
    // alternation of places, checked above, is fixed.
    verbs.sort();
    QCOMPARE(verbs, (QStringList{"credere:条件法（現在）", "credere:直説法（未来）", "parlare:条件法（現在）",
                                 "parlare:直説法（未来）", "partire:条件法（現在）", "partire:直説法（未来）"}));
    QCOMPARE(practice->page(), PracticeWindow::Page::Finished);
    QVERIFY(text(p, QStringLiteral("lblSummary")).contains(QStringLiteral("6 問に答えました。")));
    QVERIFY(text(p, QStringLiteral("lblSummary")).contains(QStringLiteral("復習は明日 0 件、7 日のうちに 6 件です。")));

    // The answers went to the pair's drill, none to the typed recall.
    PracticeStore& store = p.frame->practice().store();
    // Progress is kept per drill: the same group has one state under MinimalPair and none under
    // TypedRecall, so this sitting leaves the typed recall's schedule alone.
    for (const int item : {FutureNoi, ConditionalNoi}) {
        QList<PracticeStore::FormState> states;
        QVERIFY(store.states({2, ItemCatalogue::groupOf(item)}, &states, Drills::MinimalPair));
        QCOMPARE(states.size(), 1);
        QCOMPARE(states[0].item, item);
        QVERIFY(store.states({2, ItemCatalogue::groupOf(item)}, &states, Drills::TypedRecall));
        QVERIFY(states.isEmpty());
    }

    // Asked again the same day: nothing is due, and the window shows its start page, as when opened.
    QVERIFY(p.boxes.shown.isEmpty());
    p.frame->showPracticeRecord();
    // The choice is made anew after the record is shown again, since the command works on the
    // current row.
    window->confusions()->setCurrentRow(0);
    window->practiseConfusion()->trigger();
    QCOMPARE(p.boxes.shown, QStringList{"直説法（未来） noi と条件法（現在） noiの今日の練習はもうありません。"});
    QCOMPARE(practice->page(), PracticeWindow::Page::Start);
}

void TestConfusions::noVerbTellsThePlacesApart()
{
    Program p;
    PracticeStatsWindow* window = openRecord(p, 3, futureAsConditional());
    QVERIFY(window);
    // The confusion is still listed, because it comes from the logged answers. Only the cards have
    // equal forms at both places, so the command answers with a message and asks no question.
    window->confusions()->setCurrentRow(0);
    window->practiseConfusion()->trigger();
    QCOMPARE(p.boxes.shown, QStringList{"直説法（未来） noi と条件法（現在） noiの形が違う動詞がありません。"});
    PracticeWindow* practice = p.frame->practiceWindow();
    QVERIFY(!practice || practice->page() != PracticeWindow::Page::Question);
}

QTEST_MAIN(TestConfusions)
#include "tst_confusions.moc"
