// SPDX-License-Identifier: GPL-2.0-or-later
#include "fakesurfaces.h"
#include "itemcatalogue.h"
#include "practice.h"
#include "testsupport.h"
#include "verbcollection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>

#include <unistd.h>

// The practice told of the changes of the data file, over the controller's fakes: the verbs keep their memories and
// their answers through saves, removals and files read again.

namespace {

// A Julian day number. The clock is set to it and the stored days are counted from it, so the
// results do not depend on the date of the run.
constexpr int Today = 2460700;

// Record r: the infinitive "verbo<r>" and every form "r<r>f<field>".
VerbRecord numbered(int r)
{
    // The texts differ from record to record and field to field, so a text found later tells where
    // it came from: "r3f5" is field 5 of record 3.
    VerbRecord record;
    record.field(0) = padded(QStringLiteral("verbo%1").arg(r));
    for (int f = 1; f < VerbRecord::FieldCount; ++f)
        record.field(f) = padded(QStringLiteral("r%1f%2").arg(r).arg(f));
    return record;
}

// The present of record r answered right, due in a day.
PracticeStore::GroupAnswer present(int r, const VerbRecord& card)
{
    // Group 0 has six items, the first of them field 5, so one call adds six log lines and six
    // states. The forms are trimmed because the record's fields are padded. The record number and
    // the card are passed separately, which lets a test file another verb's answers under a
    // number.
    PracticeStore::GroupAnswer answer;
    answer.group = {r, 0};
    answer.infinitive = card.field(0).trimmed();
    answer.day = Today - 1;
    for (const int item : ItemCatalogue::items(0)) {
        const QString form = card.field(item).trimmed();
        answer.answers << PracticeStore::LoggedAnswer{item, form, form, FsrsScheduler::Grade::Good};
        answer.states << PracticeStore::FormState{item, form, {2.5, 5.0}, Today - 1, Today + 1, 1, 0};
    }
    return answer;
}

// Each verb with its record and its answers, cells joined by "|".
QStringList verbs(const QString& path)
{
    // The database is read over a connection of its own, past the store, so what is seen is what
    // was really written. A verb without a record has a NULL there, which prints as an empty cell:
    // "verbo2||6|0" has six logged answers and no states. If the database can't be opened, the
    // list is empty.
    QStringList result;
    {
        // The inner block ends the database handle and the query before removeDatabase(), which
        // otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspection"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral(
                             "SELECT infinitive, record, (SELECT COUNT(*) FROM answer_log WHERE verb = verb.id),"
                             " (SELECT COUNT(*) FROM form_state WHERE verb = verb.id) FROM verb ORDER BY id"))) {
            while (query.next())
                result << QStringLiteral("%1|%2|%3|%4")
                              .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                   query.value(3).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspection"));
    return result;
}

} // namespace

// Each test starts from three records in the data file and one answered present for each, then
// changes the file through the controller or behind its back and tells Practice about it. The
// store is looked at through its own queries first; once it is closed or Practice is gone, verbs()
// reads the database file. Signals between the collection and Practice are not connected by
// init(), so a test connects the ones it needs.
class TestPractice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void removedRecordKeepsItsAnswers();
    void undoneDeleteBringsTheVerbBack_data();
    void undoneDeleteBringsTheVerbBack();
    void undoRefusedWhereTheFileHasASecondName();
    void interruptedChangeIsSettledAtTheStart_data();
    void interruptedChangeIsSettledAtTheStart();
    void overwrittenRecordKeepsItsVerb();
    void recordsBeyondTheFileLoseTheirStates_data();
    void recordsBeyondTheFileLoseTheirStates();
    void busyRecordIsNotSetAside();
    void answersLeftAtTheEndWaitForTheNextStart();
    void damagedPendingAnswersAreSetAside_data();
    void damagedPendingAnswersAreSetAside();

private:
    std::unique_ptr<FakeProgram> m_program;
    std::unique_ptr<Practice> m_practice;
    QString m_path;
};

// The data file has to exist before StartUp() reads it, and the clock is set before the store is
// opened. Afterwards verbs() would give "verbo1|1|6|6" and the like for the three, which is the
// state the expected lists below start from.
void TestPractice::init()
{
    m_program = std::make_unique<FakeProgram>();
    QVERIFY(m_program->isValid());
    QFile file(RecordController::DataFileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int r = 1; r <= 3; ++r)
        file.write(recordBytes(numbered(r)));
    file.close();
    QVERIFY(m_program->controller.StartUp());
    m_practice = std::make_unique<Practice>(m_program->records, m_program->boxes);
    m_practice->setClock([] { return QDateTime(QDate::fromJulianDay(Today), QTime(12, 0)); });
    QVERIFY(m_practice->ensureOpen());
    m_path = m_practice->store().path();
    for (int r = 1; r <= 3; ++r)
        QVERIFY(m_practice->store().record(present(r, numbered(r))));
}

// Practice was given references to the program's collection and message boxes, so it has to go
// first.
void TestPractice::cleanup()
{
    m_practice.reset();
    m_program.reset();
}

void TestPractice::removedRecordKeepsItsAnswers()
{
    RecordController& controller = m_program->controller;
    QObject::connect(&m_program->records, &VerbCollection::removed, m_practice.get(), &Practice::recordRemoved);
    QVERIFY(controller.openRecord(2));
    // The scripted answer is the yes to the question that deleteRecord() asks.
    m_program->boxes.answers = {true};
    QVERIFY(controller.deleteRecord());
    QCOMPARE(m_program->records.recordCount(), 2);

    // verbo3, now record 2, is asked with its own memory; verbo2's answers stay with it alone.
    QList<PracticeStore::FormState> states;
    QVERIFY(m_practice->store().states({2, 0}, &states));
    QCOMPARE(states.size(), 6);
    QCOMPARE(states.first().expected, QStringLiteral("r3f5"));
    // The store is closed before a second connection reads its file.
    m_practice->store().close();
    QCOMPARE(verbs(m_path), (QStringList{"verbo1|1|6|6", "verbo2||6|0", "verbo3|2|6|6"}));
}

void TestPractice::undoneDeleteBringsTheVerbBack_data()
{
    // The place matters because the records after the deleted one move up: two of them for the
    // first, one for the middle, none for the last.
    QTest::addColumn<int>("number");
    QTest::newRow("the first") << 1;
    QTest::newRow("one in the middle") << 2;
    QTest::newRow("the last") << 3;
}

void TestPractice::undoneDeleteBringsTheVerbBack()
{
    QFETCH(int, number);
    FakeProgram& program = *m_program;
    QObject::connect(&program.records, &VerbCollection::removed, m_practice.get(), &Practice::recordRemoved);
    QObject::connect(&program.records, &VerbCollection::restored, m_practice.get(), &Practice::recordRestored);
    // Besides the two signals, the collection is given Practice as its history. The question below
    // can then say how many practised forms go with the verb: the six states recorded in init().
    program.records.setHistory(m_practice.get());
    // File and table are kept as they were before the delete, since the undo must bring back the
    // same bytes and the same rows.
    const QByteArray before = readFile(RecordController::DataFileName);
    const QList<QStringList> grid = program.table.grid;
    const QString verb = QStringLiteral("verbo%1").arg(number);

    QVERIFY(program.controller.openRecord(number));
    QVERIFY(!program.controller.canUndoDelete());
    program.boxes.answers = {true};
    QVERIFY(program.controller.deleteRecord());
    QCOMPARE(program.boxes.shown.last(),
             QStringLiteral("「%1」を削除しますか？ 練習の記録（6 形）も消えます。").arg(verb));
    QCOMPARE(program.status.status, QStringLiteral("「%1」を削除しました（元に戻せます）").arg(verb));
    QCOMPARE(program.records.recordCount(), 2);
    QVERIFY(program.controller.canUndoDelete());

    QVERIFY(program.controller.undoDelete());
    QCOMPARE(readFile(RecordController::DataFileName), before);
    QCOMPARE(program.table.grid, grid);
    QCOMPARE(program.controller.currentRecord(), number);
    QCOMPARE(program.card.fields[0], verb);
    QCOMPARE(program.status.label, QString::number(number));
    QCOMPARE(program.status.maximum, 3);
    QVERIFY(!program.controller.canUndoDelete());
    // One delete can be undone once: after the first undo, a second has nothing to bring back and
    // must fail.
    QVERIFY(!program.controller.undoDelete());
    // Every verb at its record with its own states again; the restored one with its memory, not a new one.
    for (int r = 1; r <= 3; ++r) {
        QList<PracticeStore::FormState> states;
        QVERIFY(m_practice->store().states({r, 0}, &states));
        QCOMPARE(states.size(), 6);
        QCOMPARE(states.first().expected, QStringLiteral("r%1f5").arg(r));
        // present() recorded one review; a verb entered anew would have lost that count.
        QCOMPARE(states.first().reviews, 1);
    }
    // The states fall due on Today + 1, and the count goes by group, not by form: 18 states give
    // 3.
    int due = 0;
    QVERIFY(m_practice->store().dueCount(Today + 1, &due));
    QCOMPARE(due, 3);
    m_practice->store().close();
    QCOMPARE(verbs(m_path), (QStringList{"verbo1|1|6|6", "verbo2|2|6|6", "verbo3|3|6|6"}));
}

void TestPractice::undoRefusedWhereTheFileHasASecondName()
{
    FakeProgram& program = *m_program;
    QObject::connect(&program.records, &VerbCollection::removed, m_practice.get(), &Practice::recordRemoved);
    QObject::connect(&program.records, &VerbCollection::restored, m_practice.get(), &Practice::recordRestored);
    program.records.setHistory(m_practice.get());
    // A hard link gives the same file a second name, so replacing the file under one name would
    // leave the other with the old content.
    QCOMPARE(::link(qPrintable(RecordController::DataFileName), "other-name"), 0);
    QVERIFY(program.controller.openRecord(2));
    program.boxes.answers = {true};
    QVERIFY(program.controller.deleteRecord());
    const QByteArray deleted = readFile(RecordController::DataFileName);
    QCOMPARE(deleted.size(), 2 * VerbRecord::RecordLength);

    // In place, a kill part way could lose a verb: the undo is refused and nothing changes.
    QVERIFY(!program.controller.undoDelete());
    QCOMPARE(program.boxes.shown.last(),
             QStringLiteral("morvane.dat には別の名前かアクセス制御リストがあるため、削除を元に戻せません。"));
    QCOMPARE(readFile(RecordController::DataFileName), deleted);
    // The delete went through to both names, so it was made in the file itself and the link still
    // holds.
    QCOMPARE(readFile(QStringLiteral("other-name")), deleted);
    QCOMPARE(program.records.recordCount(), 2);
    // The refused undo must not leave a change written down, or the next start would try to settle
    // it.
    std::optional<PracticeStore::Change> pending;
    QVERIFY(m_practice->store().pendingChange(&pending));
    QVERIFY(!pending);
    m_practice->store().close();
    QCOMPARE(verbs(m_path), (QStringList{"verbo1|1|6|6", "verbo2||6|0", "verbo3|2|6|6"}));
}

void TestPractice::interruptedChangeIsSettledAtTheStart_data()
{
    QTest::addColumn<bool>("fileChanged");
    QTest::addColumn<QStringList>("expected");
    // The same noted delete is in the store in both rows; whether record 2 is gone from the data
    // file decides if the practice side is finished or the note dropped.
    QTest::newRow("killed after the file changed: completed")
        << true << QStringList{"verbo1|1|6|6", "verbo2||6|0", "verbo3|2|6|6"};
    QTest::newRow("killed before: dropped") << false << QStringList{"verbo1|1|6|6", "verbo2|2|6|6", "verbo3|3|6|6"};
}

void TestPractice::interruptedChangeIsSettledAtTheStart()
{
    QFETCH(bool, fileChanged);
    QFETCH(QStringList, expected);
    // The delete written down, and the program killed before its practice side was done.
    QVERIFY(m_practice->aboutToRemove(2));
    m_practice.reset();
    // With the old collection closed, the block below can open the file as a new start would.
    m_program->records.close();
    if (fileChanged) {
        // Record 2 begins one record length into the file; cutting that many bytes from there
        // leaves records 1 and 3, as the finished delete would.
        const QByteArray bytes = readFile(RecordController::DataFileName);
        QVERIFY(writeFile(RecordController::DataFileName,
                          QByteArray(bytes).remove(VerbRecord::RecordLength, VerbRecord::RecordLength)));
    }
    {
        // The block ends this start before verbs() reads the database. Practice is declared last
        // and so destroyed first, while the collection and the boxes it refers to still exist.
        VerbCollection records;
        QVERIFY(records.open(RecordController::DataFileName));
        ScriptedMessageBoxes boxes;
        Practice practice(records, boxes);
        // Not counted aside: opened and settled when the count would have come.
        practice.countDueAside();
        // The opening happens after countDueAside() has returned, so the test has to run the event
        // loop until the store is open.
        QTRY_VERIFY(practice.isOpen());
        QCOMPARE(boxes.shown, QStringList());
        std::optional<PracticeStore::Change> pending;
        QVERIFY(practice.store().pendingChange(&pending));
        QVERIFY(!pending);
        // Nothing is refused any more.
        QVERIFY(practice.store().forgetRecordsFrom(10));
    }
    QCOMPARE(verbs(m_path), expected);
}

void TestPractice::overwrittenRecordKeepsItsVerb()
{
    // The file's record 1 was written over with a new form in its present (an import), the verb is the same.
    VerbRecord changed = numbered(1);
    changed.field(6) = padded(QStringLiteral("nuovo"));
    // A second round of answers for verbo1 brings its log to 12 lines, while its states are
    // replaced and stay at six.
    QVERIFY(m_practice->store().record(present(1, numbered(1))));
    QFile file(RecordController::DataFileName);
    // ReadWrite keeps the rest of the file; WriteOnly alone would empty it and leave record 1 by
    // itself. The write starts at offset 0, where record 1 lies.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.write(recordBytes(changed)) > 0);
    file.close();
    m_practice->recordOverwritten(1);

    QList<PracticeStore::FormState> states;
    QVERIFY(m_practice->store().states({1, 0}, &states));
    // The state of item 6 was learnt for the old text and is dropped; the other five forms still
    // match the card and keep theirs.
    QCOMPARE(states.size(), 5);
    QVERIFY(std::none_of(states.cbegin(), states.cend(), [](const auto& s) { return s.item == 6; }));
    // The group falls due today for its new form.
    QCOMPARE(m_practice->dueCount(), 1);
    m_practice->store().close();
    // The log keeps its 12 answers, those to the old form among them; just the state is gone.
    QCOMPARE(verbs(m_path), (QStringList{"verbo1|1|12|5", "verbo2|2|6|6", "verbo3|3|6|6"}));
}

void TestPractice::recordsBeyondTheFileLoseTheirStates_data()
{
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("the file read again") << true;
    QTest::newRow("records appended") << false;
}

// Both ways of hearing about the file must clear what is stored for a record it can't account for:
// after a reload, record 4 does not exist, and after an append, it is a new record with no claim
// to the old states.
void TestPractice::recordsBeyondTheFileLoseTheirStates()
{
    QFETCH(bool, reloaded);
    // States of a record 4 the file does not hold, as a record kept from another data file would have.
    QVERIFY(m_practice->store().record(present(4, numbered(4))));
    if (reloaded)
        m_practice->recordsReloaded();
    else
        m_practice->recordsAppended(4, 1);
    QList<PracticeStore::FormState> states;
    QVERIFY(m_practice->store().states({4, 0}, &states));
    QVERIFY(states.isEmpty());
    // A verb appended at 4 later is another one.
    QVERIFY(m_practice->store().record(present(4, numbered(5))));
    m_practice->store().close();
    QCOMPARE(verbs(m_path),
             (QStringList{"verbo1|1|6|6", "verbo2|2|6|6", "verbo3|3|6|6", "verbo4||6|0", "verbo5|4|6|6"}));
}

void TestPractice::busyRecordIsNotSetAside()
{
    // The fixture's own Practice is closed first, so that the lock below is held by the other
    // connection alone.
    m_practice.reset();
    const QStringList kept = verbs(m_path);
    QCOMPARE(kept.size(), 3);
    // The list of files shows later that nothing was renamed or created while the record was
    // locked.
    const QStringList files = QDir::current().entryList(QDir::Files);
    {
        // Another program's connection, idle inside a transaction that holds the lock.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_path);
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // BEGIN EXCLUSIVE takes the lock at once, without waiting for a first write, and holds it
        // until the ROLLBACK.
        QVERIFY2(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(hold.lastError().text()));

        m_program->boxes.shown.clear();
        // A yes is laid ready for a question that must not come. If one were asked, it would use
        // up the answer, and the count of answers below would be 0.
        m_program->boxes.answers = {true};
        m_practice = std::make_unique<Practice>(m_program->records, m_program->boxes);
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!m_practice->ensureOpen());
        // Some waiting for the lock is fine, but it has to end, since the user is waiting too.
        QVERIFY(waited.elapsed() < 10000);
        // Told, never asked whether to set it aside.
        QCOMPARE(m_program->boxes.shown, QStringList{QStringLiteral("別のプログラムが練習の記録を使っています。")});
        QCOMPARE(m_program->boxes.answers.size(), size_t(1));
        QVERIFY(!m_practice->isOpen());
        QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(QDir::current().entryList(QDir::Files), files);
    // Once the other program lets go, the same record opens with every verb kept.
    m_program->boxes.shown.clear();
    // The same Practice object is asked again, so a failed opening must not keep it from trying
    // later.
    QVERIFY(m_practice->ensureOpen());
    QCOMPARE(m_program->boxes.shown, QStringList());
    m_practice.reset();
    QCOMPARE(verbs(m_path), kept);
}

void TestPractice::answersLeftAtTheEndWaitForTheNextStart()
{
    const QString pending = m_path + QStringLiteral("-pending");
    // The data file gets permissions that a new file would not usually have, so the comparison
    // further down shows that the pending file took them over.
    QVERIFY(
        QFile::setPermissions(RecordController::DataFileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Answered while the record could not be written.
    m_practice->keepUnwritten({present(1, numbered(1)), present(2, numbered(2))});
    // The record lost meanwhile (a failed open, a disk that stays full): nothing takes them at the end.
    m_practice->store().close();
    // The count is of groups, not forms: two presents of six forms give 2.
    QCOMPARE(m_practice->endAnswers(), 2);
    QVERIFY(QFileInfo::exists(pending));
    QCOMPARE(QFileInfo(pending).permissions(), QFileInfo(RecordController::DataFileName).permissions());
    m_practice.reset();
    // Until the next start the answers are in the pending file alone, and the database still has
    // the counts from init().
    QCOMPARE(verbs(m_path), QStringList({"verbo1|1|6|6", "verbo2|2|6|6", "verbo3|3|6|6"}));

    // The next start writes them in and removes the file.
    m_program->boxes.shown.clear();
    m_practice = std::make_unique<Practice>(m_program->records, m_program->boxes);
    m_practice->countDueAside();
    QTRY_VERIFY(m_practice->isOpen());
    QCOMPARE(m_program->boxes.shown, QStringList());
    // The file must go once its answers are written, or a later start would add them to the log
    // again.
    QVERIFY(!QFileInfo::exists(pending));
    QCOMPARE(m_practice->endAnswers(), 0);
    m_practice.reset();
    QCOMPARE(verbs(m_path), QStringList({"verbo1|1|12|6", "verbo2|2|12|6", "verbo3|3|6|6"}));
    QVERIFY(!QFileInfo::exists(pending));
}

void TestPractice::damagedPendingAnswersAreSetAside_data()
{
    // "cut" is the number of bytes taken off the end. "flipped" is the place of the byte to
    // change, counted from the end when negative; -1 stands for no change, so the last byte can't
    // be named this way.
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("flipped");

    QTest::newRow("one byte changed in an answer") << 0 << -40;
    QTest::newRow("one byte changed in the checksum") << 0 << 30;
    QTest::newRow("cut short") << 25 << -1;
    // The cut is far longer than the file and is limited to its size below, which leaves a file of
    // 0 bytes.
    QTest::newRow("empty") << 100000 << -1;
}

void TestPractice::damagedPendingAnswersAreSetAside()
{
    QFETCH(int, cut);
    QFETCH(int, flipped);
    const QString pending = m_path + QStringLiteral("-pending");
    m_practice->keepUnwritten({present(1, numbered(1))});
    m_practice->store().close();
    QCOMPARE(m_practice->endAnswers(), 1);
    // Practice is gone before the file is changed, so the next start meets the damage as it would
    // after a crash.
    m_practice.reset();
    QFile file(pending);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    if (flipped != -1) {
        // With -40, a file of 500 bytes would be changed at byte 460.
        const qsizetype at = flipped < 0 ? bytes.size() + flipped : flipped;
        // The exclusive or turns one bit over, so the byte is sure to differ from what it was,
        // which writing a fixed value would not ensure.
        bytes[at] = char(bytes[at] ^ 0x20);
    }
    bytes.chop(qMin(qsizetype(cut), bytes.size()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    m_program->boxes.shown.clear();
    m_practice = std::make_unique<Practice>(m_program->records, m_program->boxes);
    m_practice->countDueAside();
    QTRY_VERIFY(m_practice->isOpen());
    // The user is told once and the start goes on; damaged answers do not keep the practice record
    // from opening.
    QCOMPARE(m_program->boxes.shown,
             QStringList{QStringLiteral(
                 "前回記録できなかった練習の答えのファイルが壊れています。morvane-practice.sqlite-pending-damaged "
                 "として残しました。")});
    QVERIFY(!QFileInfo::exists(pending));
    QFile aside(pending + QStringLiteral("-damaged"));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    // The file set aside has the damaged bytes unchanged, even when there are none.
    QCOMPARE(aside.readAll(), bytes);
    m_practice.reset();
    // Nothing from the damaged file reaches the log: verbo1 stays at six answers, where a whole
    // file would have made it 12.
    QCOMPARE(verbs(m_path), QStringList({"verbo1|1|6|6", "verbo2|2|6|6", "verbo3|3|6|6"}));
}

QTEST_GUILESS_MAIN(TestPractice)
#include "tst_practice.moc"
