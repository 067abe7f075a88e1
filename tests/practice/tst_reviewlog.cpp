// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicecards.h"
#include "practicefixture.h"
#include "practicesession.h"
#include "practicestore.h"
#include "practicetexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace PracticeFixture;

// The log of every answer with its place in the schedule: what a sitting writes, and what the steps from schema 2
// give the answers logged before them.
namespace {

// These columns are in the log both before and after the migration, so one query can be run on the
// two states of the file and its results compared. Ordering by id keeps the rows in step; without
// it SQL promises no order.
const QString Kept = QStringLiteral("SELECT id, time, day, verb, drill, item, typed, expected, grade, milliseconds,"
                                    " scheduled FROM answer_log ORDER BY id");

} // namespace

// The tests keep their store in a temporary folder of their own. Where the log itself is checked,
// the store is closed or destroyed first and the file is then queried by its path with rows(),
// which gives a row as its columns joined by "|". What is compared is therefore what reached the
// file, not what the store holds in memory.
class TestReviewLog : public QObject {
    Q_OBJECT

private slots:
    void migratesSchemaTwo();
    void sittingLogsEachAnswersSchedule();
    void changedGradeIsLoggedWithItsSchedule();
    void confusionsByPlaces();
};

void TestReviewLog::migratesSchemaTwo()
{
    // Written by the program of schema 2: tests/practice/data/README.md tells how.
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    QVERIFY(QFile::copy(QStringLiteral(PRACTICE_V2), path));
    // QFile::copy gives the copy the permissions of its source, and the migration has to write to
    // it.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // Were the file not at schema 2, the comparisons below could pass without a single step having
    // run.
    QCOMPARE(rows(path, QStringLiteral("PRAGMA user_version")), QStringList{"2"});
    const QStringList before = rows(path, Kept);
    const QStringList verbs = rows(path, QStringLiteral("SELECT * FROM verb ORDER BY id"));
    const QStringList states = rows(path, QStringLiteral("SELECT * FROM form_state ORDER BY verb, drill, item"));
    // The last query numbers the answers in sixes by (id - 1) / 6, so ids 1 to 6 are group 0 and
    // ids 37 to 42 are group 6. Group 6 is verb 1 on day 4; that verb's previous scheduling
    // answers are group 3's, on day 1, which gives the 3 in "6|1|4|1|3|0|6|0".
    QCOMPARE(before.size(), 42);
    {
        // open() runs the migration, and the end of this block destroys the store before the file
        // is queried again.
        PracticeStore store;
        QVERIFY2(store.open(path, 0600), qPrintable(store.errorString()));
    }
    QCOMPARE(rows(path, QStringLiteral("PRAGMA user_version")),
             QStringList{QString::number(PracticeStore::SchemaVersion)});
    // The migration may fill the log's new columns, but the old ones and the rows of verb and
    // form_state must come through unchanged.
    QCOMPARE(rows(path, Kept), before);
    QCOMPARE(rows(path, QStringLiteral("SELECT * FROM verb ORDER BY id")), verbs);
    QCOMPARE(rows(path, QStringLiteral("SELECT * FROM form_state ORDER BY verb, drill, item")), states);
    // By group answered (six answers each): the days since the item's previous scheduling answer, whether on the
    // same day, and how many have a memory, a retention, an interval and a typed form's place (none).
    QCOMPARE(rows(path, QStringLiteral("SELECT (id - 1) / 6, verb, day - %1, scheduled, COALESCE(elapsed_days, '-'),"
                                       " same_day, COUNT(*), COUNT(stability_before) + COUNT(stability_after)"
                                       " + COUNT(retention) + COUNT(interval_days) + COUNT(typed_item)"
                                       " FROM answer_log GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1")
                            .arg(Today)),
             (QStringList{"0|1|0|1|-|0|6|0", "1|1|0|0|0|1|6|0", "2|2|0|1|-|0|6|0", "3|1|1|1|1|0|6|0", "4|2|3|1|3|0|6|0",
                          "5|2|3|0|0|1|6|0", "6|1|4|1|3|0|6|0"}));
}

void TestReviewLog::sittingLogsEachAnswersSchedule()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    PracticeStore store;
    QVERIFY(store.open(path, 0600));
    Cards cards;
    cards.records = {numberedCard(1)};
    const Fields& card = cards.records[0];
    // Plays one whole sitting on the given day. A QVERIFY that fails in here returns from the
    // lambda only, so the test goes on to the next sitting and the queries with the failure
    // already recorded.
    const auto sitting = [&](int day, bool missTu) {
        PracticeSession session(store, cards);
        QVERIFY(session.start(day, {1, 1u}));
        PracticeSession::Question q;
        QVERIFY(session.question(&q));
        QStringList typed;
        for (const int item : q.items)
            typed << card[size_t(item)].trimmed();
        // tu typed as lui's form: another place of the verb.
        if (missTu)
            typed[1] = card[size_t(q.items[2])].trimmed();
        QList<FormJudge::Judgement> judgements;
        QVERIFY(session.answer(typed, 10, 1000, {}, &judgements));
        if (missTu) {
            // This question is the whole sitting, so once missed it comes straight back. Just
            // typed[1] is put right; the other texts are still the correct ones from the first
            // round.
            QVERIFY(session.question(&q));
            QVERIFY(q.repeat);
            typed[1] = card[size_t(q.items[1])].trimmed();
            QVERIFY(session.answer(typed, 5, 2000, {}, &judgements));
        }
    };
    sitting(Today, true);
    // The repeat on the first day is graded 3 but not scheduled, so this sitting finds tu with the
    // stability the miss left, 0.212, and one day elapsed. The right answer now raises it to
    // 1.886788, with an interval of 3. The miss had set an interval of 1, which is why tu is due
    // today while io, with 3, is not.
    sitting(Today + 1, false);
    store.close();
    // Persons count from 0: 1 is tu and 2 is lui, the same places as q.items[1] and q.items[2] in
    // the sitting.
    const int tu = VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 1);
    const int lui = VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 2);
    // tu's answers: new and missed, asked again the same day, then right the next day (the scheduler's figures).
    QCOMPARE(rows(path,
                  QStringLiteral("SELECT day - %1, grade, scheduled, COALESCE(elapsed_days, '-'),"
                                 " COALESCE(stability_before, '-'), COALESCE(difficulty_before, '-'),"
                                 " COALESCE(round(stability_after, 6), '-'), COALESCE(round(difficulty_after, 4), '-'),"
                                 " retention, COALESCE(interval_days, '-'), COALESCE(typed_item, '-'), same_day"
                                 " FROM answer_log WHERE item = %2 ORDER BY id")
                      .arg(Today)
                      .arg(tu)),
             (QStringList{QStringLiteral("0|1|1|-|-|-|0.212|6.4133|0.9|1|%1|0").arg(lui),
                          QStringLiteral("0|3|0|0|0.212|6.4133|-|-|0.9|-|-|1"),
                          QStringLiteral("1|3|1|1|0.212|6.4133|1.886788|6.4021|0.9|3|-|0")}));
    // io, right at once: asked neither again in the sitting nor the next day, when it is not due.
    QCOMPARE(rows(path, QStringLiteral("SELECT COALESCE(elapsed_days, '-'), same_day, interval_days, typed_item"
                                       " FROM answer_log WHERE item = %1 ORDER BY id")
                            .arg(VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 0))),
             QStringList{"-|0|3|"});
}

void TestReviewLog::changedGradeIsLoggedWithItsSchedule()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    PracticeStore store;
    QVERIFY(store.open(path, 0600));
    Cards cards;
    cards.records = {numberedCard(1)};
    PracticeSession session(store, cards);
    QVERIFY(session.start(Today, {1, 1u}));
    PracticeSession::Question q;
    QVERIFY(session.question(&q));
    QStringList typed;
    for (const int item : q.items)
        typed << cards.records[0][size_t(item)].trimmed();
    QList<FormJudge::Judgement> judgements;
    // After check() the grades can still be changed, which setGrade() below depends on.
    QVERIFY(session.check(typed, 10, 1000, {}, &judgements));
    // io was easy for the learner: the log has the grade given and what it scheduled.
    QVERIFY(session.setGrade(0, FsrsScheduler::Grade::Easy));
    store.close();
    // The expected figures come from the scheduler itself, given a form with no memory and no days
    // elapsed. The test thus holds whatever the scheduler's parameters are, and checks that the
    // single row logged has Easy's grade, 4, with Easy's results and nothing left of the grade
    // first given.
    const FsrsScheduler::Review easy = FsrsScheduler().review(std::nullopt, 0, FsrsScheduler::Grade::Easy);
    QCOMPARE(rows(path, QStringLiteral("SELECT grade, stability_after, interval_days FROM answer_log WHERE item = %1")
                            .arg(q.items[0])),
             QStringList{QStringLiteral("4|%1|%2").arg(easy.memory.stability).arg(easy.intervalDays)});
}

void TestReviewLog::confusionsByPlaces()
{
    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(PracticeStore::FileName), 0600));
    const int future = VerbRecord::formField(VerbRecord::Tense::IndicativeFuture, 3);
    const int conditional = VerbRecord::formField(VerbRecord::Tense::ConditionalPresent, 3);
    const int present = VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 0);
    const int remote = VerbRecord::formField(VerbRecord::Tense::RemotePast, 2);
    // Records a group of one missed answer straight in the store, without a session, so that the
    // day and the place typed can be chosen freely. The details run parallel to the answers, one
    // for one; an empty typedItem means that the text typed is no other form of the verb.
    const auto answer = [&](int record, const QString& verb, int day, int item, const QString& expected,
                            const QString& typed, std::optional<int> typedItem) {
        PracticeStore::GroupAnswer a;
        a.group = {record, ItemCatalogue::groupOf(item)};
        a.infinitive = verb;
        a.day = day;
        a.answers << PracticeStore::LoggedAnswer{item, typed, expected, FsrsScheduler::Grade::Again};
        PracticeStore::AnswerDetail detail;
        detail.typedItem = typedItem;
        a.details << detail;
        return store.record(a);
    };
    // The future's noi asked and the conditional's typed, and the other way round, in two verbs; parlo for parlò
    // once, and long ago once more; a plain mistake, which is no confusion.
    QVERIFY(answer(1, QStringLiteral("parlare"), Today, future, QStringLiteral("parleremo"),
                   QStringLiteral("parleremmo"), conditional));
    QVERIFY(answer(1, QStringLiteral("parlare"), Today - 3, conditional, QStringLiteral("parleremmo"),
                   QStringLiteral("parleremo"), future));
    QVERIFY(answer(2, QStringLiteral("cantare"), Today - 1, future, QStringLiteral("canteremo"),
                   QStringLiteral("canteremmo"), conditional));
    QVERIFY(answer(1, QStringLiteral("parlare"), Today - 2, remote, QStringLiteral("parlò"), QStringLiteral("parlo"),
                   present));
    QVERIFY(answer(1, QStringLiteral("parlare"), Today - 200, remote, QStringLiteral("parlò"), QStringLiteral("parlo"),
                   present));
    QVERIFY(answer(2, QStringLiteral("cantare"), Today, future, QStringLiteral("canteremo"), QStringLiteral("xyz"),
                   std::nullopt));
    QList<PracticeStore::Confusion> found;
    // The pair counts the same whichever side was asked: two futures answered with the conditional
    // and one the other way round make 3. The answer of 200 days ago lies before the first day
    // asked for, so parlo and parlò count 1, not 2.
    QVERIFY(store.confusions(Today - 89, &found));
    QStringList lines;
    // A pair's order does not tell which form was asked: parlo comes first in the second line
    // although parlò was the form expected.
    for (const PracticeStore::Confusion& c : found)
        lines << PracticeTexts::confusion(c.first, c.second, c.count, c.firstForm, c.secondForm) + QLatin1Char(' ') +
                     c.verbs.join(QLatin1Char(','));
    QCOMPARE(lines,
             (QStringList{QStringLiteral("直説法（未来） noi と条件法（現在） noi: 3 回（canteremo ↔ canteremmo） "
                                         "parlare,cantare"),
                          QStringLiteral("直説法（現在） io と直説法（遠過去） lui/lei: 1 回（parlo ↔ parlò） "
                                         "parlare")}));
}

QTEST_GUILESS_MAIN(TestReviewLog)
#include "tst_reviewlog.moc"
