// SPDX-License-Identifier: GPL-2.0-or-later
#include "drills.h"
#include "practicefixture.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The practice record on files made by each test: its file, what it keeps, what a changed card does to it, and
// the files it cannot read.

using namespace PracticeFixture;

namespace {

// The first line of every message about an unreadable record; the reason follows after the line
// break. Tests compare the whole text where the reason is known and only this beginning where it
// is not.
const QString CannotRead = QStringLiteral("練習の記録を読めません。\n");

PracticeGroup group(int record, int g)
{
    return PracticeGroup{record, g};
}

// Names, kinds and sizes of everything in a folder.
QStringList listing(const QString& folder)
{
    QStringList entries;
    // Hidden and System bring in dot files, FIFOs and broken links, so nothing left behind in the
    // folder goes unlisted.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The link test has to come first, since isDir() and isFile() look at what a link points
        // to and would report a link to a record as a plain file.
        const QString kind = info.isSymLink() ? QStringLiteral("link")
                             : info.isDir()   ? QStringLiteral("dir")
                             : info.isFile()  ? QStringLiteral("file %1").arg(info.size())
                                              : QStringLiteral("other");
        entries << info.fileName() + QLatin1Char(' ') + kind;
    }
    // The iterator promises no order, and the lists are compared with one another before and after
    // an operation.
    entries.sort();
    return entries;
}

// The four bytes at offset, as SQLite writes its header's numbers (big-endian).
quint32 headerNumber(const QByteArray& bytes, int offset)
{
    // Each byte goes through quint8 before it is widened: where char is signed, a byte of 0x80 or
    // more would otherwise spread its sign over the higher bits. The bytes 00 00 00 05 give 5.
    return quint32(quint8(bytes[offset])) << 24 | quint32(quint8(bytes[offset + 1])) << 16 |
           quint32(quint8(bytes[offset + 2])) << 8 | quint32(quint8(bytes[offset + 3]));
}

// Only a file's: opening a FIFO would wait for a writer.
QByteArray fileBytes(const QString& path)
{
    // isFile() follows links, so a link gives the bytes of its target. A folder or a FIFO gives an
    // empty array before and after, and there listing() has to show that nothing changed.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of every table a record of schema 4 has, by table.
QMap<QString, QStringList> everyRow(const QString& path)
{
    QMap<QString, QStringList> tables;
    // due_count, introduced_count and log_day are left out on purpose of comparison: they hold
    // counts derived from these tables and are checked by keptCounts(), while the rows listed here
    // must come through a migration unchanged.
    for (const QString& table :
         {QStringLiteral("verb"), QStringLiteral("form_state"), QStringLiteral("group_due"),
          QStringLiteral("verb_groups"), QStringLiteral("answer_log"), QStringLiteral("set_aside_verb"),
          QStringLiteral("set_aside_state"), QStringLiteral("set_aside_group"), QStringLiteral("set_aside_asked"),
          QStringLiteral("setting"), QStringLiteral("pending_change")})
        tables[table] = rows(path, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(table));
    return tables;
}

// What is due and introduced by day, counted from the groups themselves, and the first answer of each day.
QStringList countedFromTheGroups(const QString& path)
{
    // Each part yields the same five columns, with a word in the first to tell the parts apart and
    // empty strings where it has no value, so the result can be set against keptCounts() row by
    // row.
    return rows(path, QStringLiteral("SELECT 'due', drill, due_day, grp, COUNT(*) FROM group_due GROUP BY 2, 3, 4"
                                     " UNION ALL SELECT 'introduced', drill, introduced_day, '', COUNT(*)"
                                     " FROM group_due GROUP BY 2, 3"
                                     " UNION ALL SELECT 'day', day, MIN(id), '', '' FROM answer_log GROUP BY day"
                                     " ORDER BY 1, 2, 3, 4"));
}

// The same as the record keeps them.
QStringList keptCounts(const QString& path)
{
    // The comparison is strict about zeros too. Counting the groups never yields a row for a day
    // without any, so a kept count that falls to zero must leave no row behind.
    return rows(path,
                QStringLiteral("SELECT 'due', drill, due_day, grp, groups FROM due_count"
                               " UNION ALL SELECT 'introduced', drill, introduced_day, '', groups"
                               " FROM introduced_count"
                               " UNION ALL SELECT 'day', day, first_id, '', '' FROM log_day ORDER BY 1, 2, 3, 4"));
}

// A copy of the record of schema 4 (tests/practice/data/README.md tells how it was written), migrated.
QString migratedCopy(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(PracticeStore::FileName);
    // A copied file takes on the permissions of its source, which may be read-only, so they are
    // set to let the store write. An empty path tells the caller that the copy or the migration
    // failed.
    if (!QFile::copy(QStringLiteral(PRACTICE_V4), path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return {};
    PracticeStore store;
    // Opening is what migrates. The store is destroyed on return, so the caller finds the file
    // closed.
    return store.open(path, 0600) ? path : QString();
}

// The ways in which a path can hold something that is not a usable record. unreadable() expects
// each to be refused untouched, and setAside() expects each to be moved out of the way.
enum class Bad { Garbage, Folder, Fifo, Link, OtherUser, Newer, OtherProgram, OtherUsersLog };

// Makes the unreadable thing at path, or says why it cannot.
QString makeBad(Bad bad, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (bad) {
    case Bad::Garbage: {
        QFile file(path);
        // 4096 bytes without the header that a SQLite file begins with, so the content itself is
        // refused and not the kind or the owner of the file.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4096, 'q')) != 4096)
            return QStringLiteral("cannot write");
        return {};
    }
    case Bad::Folder:
        return QDir().mkdir(path) ? QString() : QStringLiteral("cannot make the folder");
    case Bad::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0 ? QString() : QStringLiteral("cannot make the FIFO");
    case Bad::Link: {
        PracticeStore elsewhere;
        // The target is a sound record, so what is refused is the link itself and not what it
        // leads to.
        if (!elsewhere.open(path + QStringLiteral(".target"), 0600))
            return elsewhere.errorString();
        elsewhere.close();
        return QFile::link(path + QStringLiteral(".target"), path) ? QString() : QStringLiteral("cannot link");
    }
    case Bad::OtherUser:
    case Bad::OtherUsersLog: {
        // Giving a file away needs root. Run as another user, the text returned here makes the
        // calling test skip the row instead of failing it.
        if (::geteuid() != 0)
            return QStringLiteral("only root can give a file to another user");
        PracticeStore store;
        if (!store.open(path, 0600))
            return store.errorString();
        store.close();
        const QByteArray owned = bad == Bad::OtherUser ? name : name + "-wal";
        // close() has removed the store's own log, so an empty one is made here. The temporary
        // QFile closes it at the end of the statement, before chown is called.
        if (bad == Bad::OtherUsersLog && !QFile(path + QStringLiteral("-wal")).open(QIODevice::WriteOnly))
            return QStringLiteral("cannot make the log");
        return ::chown(owned.constData(), 65534, 65534) == 0 ? QString() : QStringLiteral("cannot chown");
    }
    case Bad::Newer: {
        PracticeStore store;
        if (!store.open(path, 0600))
            return store.errorString();
        store.close();
        // rows() also serves to run a statement that returns nothing. The file is a good record in
        // all but its schema number, one above what this program writes.
        rows(path, QStringLiteral("PRAGMA user_version = %1").arg(PracticeStore::SchemaVersion + 1));
        return {};
    }
    case Bad::OtherProgram:
        // A valid SQLite database, but without the mark that newFileFollowsTheDataFile() finds in
        // a record's header, and with a table that is not the store's.
        rows(path, QStringLiteral("CREATE TABLE notes (text TEXT)"));
        return {};
    }
    return {};
}

} // namespace

// There is no init() here: each test makes its own folder and store, so the tests share nothing.
// The folder is declared before the store, which is therefore closed before the folder is deleted.
class TestPracticeStore : public QObject {
    Q_OBJECT

private slots:
    void newFileFollowsTheDataFile_data();
    void newFileFollowsTheDataFile();
    void missingRecordWaitsForTheFirstWrite_data();
    void missingRecordWaitsForTheFirstWrite();
    void keepsStatesAndEveryAnswer();
    void findsWhatIsDue();
    void changedCard_data();
    void changedCard();
    void forgetsRecordsNoLongerStored();
    void removedRecordTakesItsStatesAlong();
    void removedVerbKeepsItsAnswersToItself();
    void migratesSchemaOne();
    void migratesSchemaFour();
    void countsFollowEveryChange_data();
    void countsFollowEveryChange();
    void keepsSettings();
    void counts();
    void unreadable_data();
    void unreadable();
    void setAside_data();
    void setAside();
    void damagedPagesAreAReadFailure();
};

void TestPracticeStore::newFileFollowsTheDataFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("umask");

    QTest::newRow("private, with a loose umask") << 0600 << 0;
    // With this umask a file created in the plain way would come out as 0600, since 0640 loses its
    // group bit to 077. The mode asked for has to win over the umask, in this direction as in the
    // loose one above.
    QTest::newRow("group-readable, with a strict umask") << 0640 << 077;
    QTest::newRow("readable by all") << 0644 << 022;
}

void TestPracticeStore::newFileFollowsTheDataFile()
{
    QFETCH(int, mode);
    QFETCH(int, umask);

    QTemporaryDir dir;
    const QString path = PracticeStore::pathBeside(dir.filePath(QStringLiteral("morvane.dat")));
    // The folder comes back in canonical form, so the expected path is built from canonicalPath();
    // a temporary folder reached through a link would otherwise not compare equal.
    QCOMPARE(path, QDir(dir.path()).canonicalPath() + QStringLiteral("/morvane-practice.sqlite"));
    // The umask belongs to the whole process. The result of open() is kept in a variable and
    // checked only after the old umask is back, since a failing QVERIFY returns at once and would
    // leave the changed one to the tests that follow. The local variable of the same name is why
    // the call is written ::umask.
    const mode_t old = ::umask(mode_t(umask));
    PracticeStore store;
    const bool opened = store.open(path, mode);
    ::umask(old);
    QVERIFY2(opened, qPrintable(store.errorString()));
    QVERIFY(store.record(firstAnswer(group(1, 0), numberedCard(1), Today, 3)));
    // While open, the write-ahead log holds the answers; it gets the database's mode.
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(path + QStringLiteral("-wal")).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), mode);
    // In write-ahead mode SQLite does without its shared-memory file when a connection holds the
    // database under an exclusive lock. Such a lock keeps other connections out, so the tests
    // close the store before they read the file with rows().
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-shm")));
    store.close();

    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), mode);
    const QByteArray header = fileBytes(path).left(100);
    // The length is given because the sixteenth byte is a NUL, which belongs to the signature and
    // which a plain literal would drop.
    QCOMPARE(header.left(16), QByteArray("SQLite format 3\0", 16));
    // Bytes 18 and 19: written and read through the write-ahead log.
    QCOMPARE(int(header[18]), 2);
    QCOMPARE(int(header[19]), 2);
    // In SQLite's header offset 60 holds the user version, used here as the schema number, and
    // offset 68 the application id. The latter lets the store tell its own file from another
    // program's database.
    QCOMPARE(headerNumber(header, 60), quint32(PracticeStore::SchemaVersion));
    QCOMPARE(header.mid(68, 4), QByteArray("QNDR"));
    // The database is the only entry, so close() has folded the log into it and removed the log.
    // The size is the one read by the stat call after closing.
    QCOMPARE(listing(dir.path()), QStringList{QStringLiteral("morvane-practice.sqlite file %1").arg(info.st_size)});
}

void TestPracticeStore::missingRecordWaitsForTheFirstWrite_data()
{
    QTest::addColumn<int>("write");
    QTest::newRow("reads and upkeep make no file") << 0;
    QTest::newRow("an answer makes it") << 1;
    QTest::newRow("a setting makes it") << 2;
}

void TestPracticeStore::missingRecordWaitsForTheFirstWrite()
{
    QFETCH(int, write);
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    // The strict umask stays in force until after the first write, because in this way of opening
    // the file is created there and not in open().
    const mode_t old = ::umask(077);
    PracticeStore store;
    const bool opened = store.open(path, 0640, PracticeStore::Opening::CreateWhenRecorded);
    QVERIFY2(opened, qPrintable(store.errorString()));
    int due = -1;
    // With no file behind it the store answers as an empty record would: nothing due, the default
    // number of new groups. The upkeep calls below succeed as well, as there is nothing for them
    // to change.
    QVERIFY(store.dueCount(Today, &due));
    QCOMPARE(due, 0);
    QCOMPARE(store.newPerDay(), PracticeStore::DefaultNewPerDay);
    QVERIFY(store.reconcile(1, numberedCard(1), Today));
    QVERIFY(store.removeRecord(1));
    QVERIFY(store.forgetRecordsFrom(1));
    QVERIFY(!store.isStored());
    QCOMPARE(listing(dir.path()), QStringList());
    // Stays true for the row that writes nothing, so the check below passes there without a write.
    bool written = true;
    if (write == 1)
        written = store.record(firstAnswer(group(1, 0), numberedCard(1), Today, 3));
    else if (write == 2)
        written = store.setNewPerDay(4);
    ::umask(old);
    QVERIFY2(written, qPrintable(store.errorString()));
    // isStored() turns true with the first write, be it an answer or a setting, and not with
    // open().
    QCOMPARE(store.isStored(), write != 0);
    store.close();
    if (write == 0) {
        QCOMPARE(listing(dir.path()), QStringList());
        return;
    }
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mode given to open() was kept until the file was made, and applied in spite of the umask
    // of 077.
    QCOMPARE(int(info.st_mode & 0777), 0640);
    // The same way of opening finds the file this time, so isStored() is true at once, before
    // anything is written.
    QVERIFY(store.open(path, 0600, PracticeStore::Opening::CreateWhenRecorded));
    QVERIFY(store.isStored());
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(group(1, 0), &states));
    QCOMPARE(states.size(), write == 1 ? 6 : 0);
    QCOMPARE(store.newPerDay(), write == 2 ? 4 : PracticeStore::DefaultNewPerDay);
}

void TestPracticeStore::keepsStatesAndEveryAnswer()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    // The auxiliary, field 3, is left empty. The group then has three answers, for items 1, 2 and
    // 4, and index 1 below is item 2, the present participle.
    const Fields parlare = card({{0, QStringLiteral("parlare")},
                                 {1, QStringLiteral("parlato")},
                                 {2, QStringLiteral("parlante")},
                                 {4, QStringLiteral("parlando")}});
    {
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
        PracticeStore::GroupAnswer first = firstAnswer(group(4, PracticeGroup::PrincipalParts), parlare, Today, 2);
        first.answers[1].typed = QStringLiteral("parlente");
        first.answers[1].grade = FsrsScheduler::Grade::Again;
        first.states[1].dueDay = Today + 1;
        first.states[1].lapses = 0;
        QVERIFY2(store.record(first), qPrintable(store.errorString()));
        // Asked again in the sitting: logged, but the schedule keeps the first answer.
        PracticeStore::GroupAnswer again = firstAnswer(group(4, PracticeGroup::PrincipalParts), parlare, Today, 9);
        again.time += 60000;
        // An answer without states is how a repeat is told to the store: its rows go to the log
        // with scheduled at 0, and the interval of 9 given to firstAnswer() has no effect on what
        // is due.
        again.states.clear();
        QVERIFY(store.record(again));
    }

    // A second store on the same file, so that what follows has been read back from disk.
    PracticeStore store;
    QVERIFY(store.open(path, 0600));
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(group(4, PracticeGroup::PrincipalParts), &states));
    const QList<PracticeStore::FormState> expected{
        {1, QStringLiteral("parlato"), {2.5, 5.0}, Today, Today + 2, 1, 0},
        {2, QStringLiteral("parlante"), {2.5, 5.0}, Today, Today + 1, 1, 0},
        {4, QStringLiteral("parlando"), {2.5, 5.0}, Today, Today + 2, 1, 0},
    };
    QCOMPARE(states, expected);
    int due = -1;
    QVERIFY(store.dueCount(Today + 1, &due));
    // A group falls due with its earliest form. Item 2 is due tomorrow and the other two a day
    // later, yet the group counts as due tomorrow.
    QCOMPARE(due, 1);
    store.close();

    // 2440588 is the Julian day of 1 January 1970, so this is Today in milliseconds since then,
    // plus one hour.
    const qint64 time = qint64(Today - 2440588) * 86400000 + 3600000;
    const QString t = QString::number(time);
    const QString t2 = QString::number(time + 60000);
    const QString d = QString::number(Today);
    QCOMPARE(
        rows(path, QStringLiteral("SELECT time, day, record, infinitive, item, COALESCE(typed, expected), expected,"
                                  " grade, milliseconds / 1000.0, scheduled FROM answer_log"
                                  " JOIN verb ON verb.id = answer_log.verb ORDER BY answer_log.id")),
        QStringList({t + "|" + d + "|4|parlare|1|parlato|parlato|3|12.5|1",
                     t + "|" + d + "|4|parlare|2|parlente|parlante|1|12.5|1",
                     t + "|" + d + "|4|parlare|4|parlando|parlando|3|12.5|1",
                     t2 + "|" + d + "|4|parlare|1|parlato|parlato|3|12.5|0",
                     t2 + "|" + d + "|4|parlare|2|parlante|parlante|3|12.5|0",
                     t2 + "|" + d + "|4|parlare|4|parlando|parlando|3|12.5|0"}));
}

void TestPracticeStore::findsWhatIsDue()
{
    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(PracticeStore::FileName), 0600));
    // Record 3's present (group 0) falls due in 1 day, its future (2) in 5; record 1's principal parts in 1, its
    // imperative (7) in 3; record 2's present in 10, answered the day before.
    QVERIFY(store.record(firstAnswer(group(3, 0), numberedCard(3), Today, 1)));
    QVERIFY(store.record(firstAnswer(group(3, 2), numberedCard(3), Today, 5)));
    QVERIFY(store.record(firstAnswer(group(1, PracticeGroup::PrincipalParts), numberedCard(1), Today, 1)));
    QVERIFY(store.record(firstAnswer(group(1, 7), numberedCard(1), Today, 3)));
    QVERIFY(store.record(firstAnswer(group(2, 0), numberedCard(2), Today - 1, 11)));

    int count = -1;
    QVERIFY(store.dueCount(Today, &count));
    QCOMPARE(count, 0);
    QVERIFY(store.dueCount(Today + 3, &count));
    // 3:0 and 1:p fall due on Today + 1 and 1:7 on Today + 3 itself: the day asked about is
    // included.
    QCOMPARE(count, 3);
    QList<PracticeGroup> due;
    // 1:p and 3:0 share a due day, so their order is settled by the record number, although 3:0
    // was written first. 2:0 was answered a day earlier but is due last, on Today + 10.
    QVERIFY(store.dueGroups(Today + 20, 100, &due));
    // Most overdue first, then in record order.
    QCOMPARE(due, (QList<PracticeGroup>{group(1, PracticeGroup::PrincipalParts), group(3, 0), group(1, 7), group(3, 2),
                                        group(2, 0)}));
    QVERIFY(store.dueGroups(Today + 20, 2, &due));
    QCOMPARE(due.size(), 2);

    QVERIFY(store.introducedOn(Today, &count));
    QCOMPARE(count, 4);
    QVERIFY(store.introducedOn(Today - 1, &count));
    QCOMPARE(count, 1);
    // Answered again later, a group keeps the day it was first asked.
    QVERIFY(store.record(firstAnswer(group(2, 0), numberedCard(2), Today + 10, 30)));
    QVERIFY(store.introducedOn(Today + 10, &count));
    QCOMPARE(count, 0);

    QStringList asked;
    // The visitor gets each record once, with a mask of the groups already asked. Written in base
    // 2, record 1's groups 7 and 8 read 110000000 and record 3's groups 0 and 2 read 101.
    QVERIFY(store.visitAskedGroups([&](int record, quint32 groups) {
        asked << QStringLiteral("%1:%2").arg(record).arg(groups, 0, 2);
        return true;
    }));
    QCOMPARE(asked, (QStringList{"1:110000000", "2:1", "3:101"}));
}

void TestPracticeStore::changedCard_data()
{
    QTest::addColumn<QList<int>>("emptied");
    QTest::addColumn<QList<int>>("edited");
    QTest::addColumn<QList<int>>("filled");
    QTest::addColumn<QList<int>>("kept");
    // Days from today until the group is due after reconcile(), or -1 where it has no state left
    // and counts as never asked.
    QTest::addColumn<int>("groupDue");

    // Record 1's future (group 2, fields 17 to 22) was answered with field 19 empty and falls due in 5 days.
    const QList<int> all{17, 18, 20, 21, 22};
    QTest::newRow("an unchanged card keeps every state") << QList<int>{} << QList<int>{} << QList<int>{} << all << 5;
    QTest::newRow("an edited form starts again and the group is due today")
        << QList<int>{} << QList<int>{18} << QList<int>{} << QList<int>{17, 20, 21, 22} << 0;
    QTest::newRow("a form emptied is no longer asked")
        << QList<int>{21} << QList<int>{} << QList<int>{} << QList<int>{17, 18, 20, 22} << 5;
    QTest::newRow("a form filled where there was none is due today")
        << QList<int>{} << QList<int>{} << QList<int>{19} << all << 0;
    QTest::newRow("a group whose every form changed is new again")
        << QList<int>{17} << QList<int>{18, 20, 21, 22} << QList<int>{} << QList<int>{} << -1;
}

void TestPracticeStore::changedCard()
{
    QFETCH(QList<int>, emptied);
    QFETCH(QList<int>, edited);
    QFETCH(QList<int>, filled);
    QFETCH(QList<int>, kept);
    QFETCH(int, groupDue);

    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(PracticeStore::FileName), 0600));
    Fields fields = numberedCard(1);
    fields[19] = VerbRecord::fixedWidth(QString());
    QVERIFY(store.record(firstAnswer(group(1, 2), fields, Today - 3, 8)));
    // Group 3 has the same dates as group 2 and none of its fields is touched, so it shows whether
    // reconcile() keeps to the groups that changed.
    QVERIFY(store.record(firstAnswer(group(1, 3), fields, Today - 3, 8)));
    // Letter case and spaces are no change.
    fields[17] = VerbRecord::fixedWidth(QStringLiteral(" R1F17"));
    for (const int f : emptied)
        fields[size_t(f)] = VerbRecord::fixedWidth(QString());
    for (const int f : edited)
        fields[size_t(f)] = VerbRecord::fixedWidth(QStringLiteral("nuovo%1").arg(f));
    for (const int f : filled)
        fields[size_t(f)] = VerbRecord::fixedWidth(QStringLiteral("nuovo%1").arg(f));
    QVERIFY2(store.reconcile(1, fields, Today), qPrintable(store.errorString()));

    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(group(1, 2), &states));
    QList<int> left;
    for (const PracticeStore::FormState& s : states)
        left << s.item;
    QCOMPARE(left, kept);
    // The other group of the record keeps all of its states.
    QVERIFY(store.states(group(1, 3), &states));
    QCOMPARE(states.size(), 6);

    // Day 0 shows a group brought forward to today, day 4 that an unchanged one is not due early,
    // and day 5 that it still falls due on its old day.
    for (const int day : {0, 4, 5}) {
        QList<PracticeGroup> due;
        QVERIFY(store.dueGroups(Today + day, 10, &due));
        QCOMPARE(due.contains(group(1, 2)), groupDue >= 0 && groupDue <= day);
        QCOMPARE(due.contains(group(1, 3)), day == 5);
    }
    quint32 asked = 0;
    QVERIFY(store.visitAskedGroups([&](int, quint32 groups) {
        asked = groups;
        return true;
    }));
    // Bits 2 and 3 are the two groups answered. When every form of group 2 has changed its bit
    // goes, which lets it be offered as new again.
    QCOMPARE(asked, groupDue < 0 ? 0b1000u : 0b1100u);
}

void TestPracticeStore::forgetsRecordsNoLongerStored()
{
    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(PracticeStore::FileName), 0600));
    for (int r = 1; r <= 3; ++r)
        QVERIFY(store.record(firstAnswer(group(r, 1), numberedCard(r), Today, 1)));
    // The number given is included: records 2 and 3 lose their states and record 1 keeps its own.
    QVERIFY(store.forgetRecordsFrom(2));
    QList<PracticeGroup> due;
    QVERIFY(store.dueGroups(Today + 1, 10, &due));
    QCOMPARE(due, QList<PracticeGroup>{group(1, 1)});
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(group(3, 1), &states));
    QVERIFY(states.isEmpty());
    // The log keeps every answer.
    store.close();
    QCOMPARE(rows(dir.filePath(PracticeStore::FileName), QStringLiteral("SELECT COUNT(*) FROM answer_log")),
             QStringList{"18"});
}

void TestPracticeStore::removedRecordTakesItsStatesAlong()
{
    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(PracticeStore::FileName), 0600));
    for (int r = 1; r <= 4; ++r)
        QVERIFY(store.record(firstAnswer(group(r, 1), numberedCard(r), Today, r)));
    QVERIFY(store.removeRecord(2));

    // Records 3 and 4 are now 2 and 3, with the states and due days they had; nothing is left at 4.
    QList<PracticeGroup> due;
    QVERIFY(store.dueGroups(Today + 10, 10, &due));
    QCOMPARE(due, (QList<PracticeGroup>{group(1, 1), group(2, 1), group(3, 1)}));
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(group(2, 1), &states));
    QCOMPARE(states.size(), 6);
    // The states now at record 2 hold verbo3's forms and its due day of Today + 3. Had the numbers
    // moved without the states, verbo2's r2f forms would still be found here.
    QCOMPARE(states.first().expected, numberedCard(3)[size_t(states.first().item)].trimmed());
    QCOMPARE(states.first().dueDay, Today + 3);
    QVERIFY(store.states(group(4, 1), &states));
    QVERIFY(states.isEmpty());
}

void TestPracticeStore::removedVerbKeepsItsAnswersToItself()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    PracticeStore store;
    QVERIFY(store.open(path, 0600));
    for (int r = 1; r <= 3; ++r)
        QVERIFY(store.record(firstAnswer(group(r, 0), numberedCard(r), Today, r)));
    QVERIFY(store.removeRecord(2));
    // verbo3 is record 2 now and answers there; a record added at 3 is another verb.
    QVERIFY(store.record(firstAnswer(group(2, 1), numberedCard(3), Today + 1, 2)));
    QVERIFY(store.record(firstAnswer(group(3, 0), numberedCard(4), Today + 1, 2)));
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(group(3, 0), &states));
    QCOMPARE(states.size(), 6);
    QCOMPARE(states.first().expected, QStringLiteral("r4f5"));
    // What an export names the verbs by: each record's verb, the removed one at none.
    QMap<int, qint64> verbs;
    QVERIFY(store.verbsByRecord(&verbs));
    // Verb numbers are handed out once and not reused: the removed verbo2 keeps 2, and the verb
    // added at record 3 gets 4 and not a number freed by the removal.
    QCOMPARE(verbs, (QMap<int, qint64>{{1, 1}, {2, 3}, {3, 4}}));
    store.close();

    // Each verb's answers, under the verb and the record it has now.
    QCOMPARE(rows(path, QStringLiteral("SELECT verb.id, infinitive, record, COUNT(*), MIN(expected) FROM answer_log"
                                       " JOIN verb ON verb.id = answer_log.verb GROUP BY verb.id ORDER BY verb.id")),
             (QStringList{"1|verbo1|1|6|r1f10", "2|verbo2||6|r2f10", "3|verbo3|2|12|r3f10", "4|verbo4|3|6|r4f10"}));
}

void TestPracticeStore::migratesSchemaOne()
{
    // Written by the program of schema 1: tests/practice/data/README.md tells how.
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    QVERIFY(QFile::copy(QStringLiteral(PRACTICE_V1), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // All of this is read before the store opens the file, since opening migrates it and the old
    // column names, such as field and seconds, are then no longer there to query.
    const QStringList states = rows(path, QStringLiteral("SELECT record, field, expected, stability, difficulty,"
                                                         " last_day, due_day, reviews, lapses FROM form_state"
                                                         " ORDER BY record, field"));
    const QStringList groups = rows(path, QStringLiteral("SELECT record, grp, due_day, introduced_day FROM group_due"
                                                         " ORDER BY record, grp"));
    const QStringList asked = rows(path, QStringLiteral("SELECT record, groups FROM verb_groups ORDER BY record"));
    const QStringList answers = rows(path, QStringLiteral("SELECT id, time, day, infinitive, field, typed, expected,"
                                                          " grade, seconds, scheduled FROM answer_log ORDER BY id"));
    const QStringList byField = rows(path, QStringLiteral("SELECT field, COUNT(*), SUM(grade = 1) FROM answer_log"
                                                          " WHERE scheduled GROUP BY field ORDER BY field"));
    // The sizes make sure that the copied file holds what is expected; two empty lists would also
    // compare equal after the migration.
    QCOMPARE(states.size(), 38);
    QCOMPARE(answers.size(), 49);
    QCOMPARE(rows(path, QStringLiteral("PRAGMA user_version")), QStringList{"1"});

    {
        PracticeStore store;
        QVERIFY2(store.open(path, 0600), qPrintable(store.errorString()));
        QCOMPARE(store.retention(), 0.85);
        QCOMPARE(store.newPerDay(), 7);
        QList<PracticeGroup> due;
        QVERIFY(store.dueGroups(Today + 30, 100, &due));
        QCOMPARE(due, (QList<PracticeGroup>{group(1, 0), group(1, PracticeGroup::PrincipalParts), group(2, 0),
                                            group(2, 2), group(3, 0), group(3, 7), group(2, 1)}));
        QMap<int, PracticeStore::FieldCounts> counts;
        // Day 0 takes in the whole log. The map runs in the order of its keys, as the query above
        // does with ORDER BY field, so the two lists can be compared directly.
        QVERIFY(store.fieldCounts(0, &counts));
        QStringList counted;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            counted << QStringLiteral("%1|%2|%3").arg(it.key()).arg(it->answers).arg(it->wrong);
        QCOMPARE(counted, byField);
        // Index 1 is the second field counted: field 2, answered once and missed once.
        QCOMPARE(counted.value(1), QStringLiteral("2|1|1"));
    }

    // Every state and every answer as it was, now under the verbs' own numbers.
    QCOMPARE(rows(path, QStringLiteral("PRAGMA user_version")),
             QStringList{QString::number(PracticeStore::SchemaVersion)});
    QCOMPARE(rows(path, QStringLiteral("SELECT record, item, expected, stability, difficulty, last_day, due_day,"
                                       " reviews, lapses FROM form_state JOIN verb ON verb.id = form_state.verb"
                                       " WHERE drill = 0 ORDER BY record, item")),
             states);
    QCOMPARE(rows(path, QStringLiteral("SELECT record, grp, due_day, introduced_day FROM group_due JOIN verb"
                                       " ON verb.id = group_due.verb WHERE drill = 0 ORDER BY record, grp")),
             groups);
    QCOMPARE(rows(path, QStringLiteral("SELECT record, groups FROM verb_groups JOIN verb ON verb.id = verb_groups.verb"
                                       " WHERE drill = 0 ORDER BY record")),
             asked);
    // The renamed columns are turned back into the old shape: item for field, milliseconds as
    // seconds, and the expected form where no typed text is stored. If the migration loses a row
    // or a digit, the comparison with the old list shows it.
    QCOMPARE(
        rows(path, QStringLiteral("SELECT answer_log.id, time, day, infinitive, item, COALESCE(typed, expected),"
                                  " expected, grade, milliseconds / 1000.0, scheduled FROM answer_log"
                                  " JOIN verb ON verb.id = answer_log.verb WHERE drill = 0 ORDER BY answer_log.id")),
        answers);
    // The log had verbo3's and verbo4's first answers at records 3 and 4, from before record 2 was removed: they
    // belong to the verbs now at 2 and 3, and removed verbo2's to no record.
    const QString byVerb = QStringLiteral("SELECT verb.id, infinitive, record, COUNT(*) FROM answer_log"
                                          " JOIN verb ON verb.id = answer_log.verb GROUP BY verb.id ORDER BY verb.id");
    // The four counts add up to the 49 rows of the old log. The log is split by infinitive and not
    // by the record number written at the time, which no longer named the same verb.
    QCOMPARE(rows(path, byVerb), (QStringList{"1|verbo1|1|14", "2|verbo3|2|18", "3|verbo4|3|11", "4|verbo2||6"}));

    // A removal now keeps each verb's answers to itself.
    {
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
        QVERIFY(store.removeRecord(2));
        QList<PracticeStore::FormState> moved;
        QVERIFY(store.states(group(2, 0), &moved));
        QCOMPARE(moved.size(), 6);
        QCOMPARE(moved.first().expected, QStringLiteral("r4f5"));
    }
    // Only the record column differs from before: verbo3 loses its record and verbo4 moves up to
    // 2, while the verb numbers and the counts of answers stay.
    QCOMPARE(rows(path, byVerb), (QStringList{"1|verbo1|1|14", "2|verbo3||18", "3|verbo4|2|11", "4|verbo2||6"}));
}

void TestPracticeStore::migratesSchemaFour()
{
    // Written by the program of schema 4: tests/practice/data/README.md tells how.
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    QVERIFY(QFile::copy(QStringLiteral(PRACTICE_V4), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(rows(path, QStringLiteral("PRAGMA user_version")), QStringList{"4"});
    const QMap<QString, QStringList> before = everyRow(path);
    QCOMPARE(before["answer_log"].size(), 135);
    QCOMPARE(before["form_state"].size(), 48);
    QCOMPARE(before["set_aside_state"].size(), 24);
    // What the statistics and the due counts are, read from the groups and the log as schema 4 holds them.
    const QString dueSql = QStringLiteral("SELECT COUNT(*) FROM group_due WHERE drill = %1 AND due_day <= %2");
    const QString introducedSql =
        QStringLiteral("SELECT COUNT(*) FROM group_due WHERE drill = %1 AND introduced_day = %2");
    // Only scheduled rows are counted, so repeats within a sitting stay out of the statistics.
    const QString itemSql = QStringLiteral("SELECT item, COUNT(*), SUM(grade = 1) FROM answer_log WHERE drill = %1"
                                           " AND day >= %2 AND scheduled GROUP BY item ORDER BY item");
    // Day numbers here are Julian days, and Julian day 0 was a Monday, so dividing by 7 in whole
    // numbers and multiplying again gives the Monday of the week. Good and Easy, grades 3 and 4,
    // count as right.
    const QString weekSql = QStringLiteral("SELECT day / 7 * 7, COUNT(*), SUM(grade >= 3) FROM answer_log"
                                           " WHERE drill = %1 AND day >= %2 AND scheduled GROUP BY 1 ORDER BY 1");
    QMap<QString, QStringList> expected;
    for (const int drill : {Drills::TypedRecall, Drills::Dictation}) {
        // One day before Today to thirty after it, for both drills. Days with nothing due and days
        // after the last answer are among them, so the edges are compared as well.
        for (int day = Today - 1; day <= Today + 30; ++day) {
            const QString key = QStringLiteral("%1 %2 ").arg(drill).arg(day);
            expected[key + "due"] = rows(path, dueSql.arg(drill).arg(day));
            expected[key + "introduced"] = rows(path, introducedSql.arg(drill).arg(day));
            expected[key + "items"] = rows(path, itemSql.arg(drill).arg(day));
            expected[key + "weeks"] = rows(path, weekSql.arg(drill).arg(day));
        }
    }
    // A few counts are written out as numbers, because the comparison further down would also pass
    // if both sides came out empty.
    QCOMPARE(expected["0 2460700 due"], QStringList{"0"});
    QCOMPARE(expected["0 2460730 due"], QStringList{"5"});
    QCOMPARE(expected["1 2460730 due"], QStringList{"2"});
    QCOMPARE(expected["0 2460700 introduced"], QStringList{"4"});

    const QStringList dueInGroup = rows(path, dueSql.arg(0).arg(Today + 30) + QStringLiteral(" AND grp = 1"));
    QCOMPARE(dueInGroup, QStringList{"2"});
    QStringList byDay;
    // MAX() moves an overdue group to the first day of the forecast, which is how dueForecast() is
    // expected to count it. Each query adds one number, for five days in a row.
    for (int i = 0; i < 5; ++i)
        byDay << rows(path, QStringLiteral("SELECT COUNT(*) FROM group_due WHERE drill = 0 AND MAX(due_day, %1) = %2")
                                .arg(Today + 9)
                                .arg(Today + 9 + i));

    PracticeStore store;
    QVERIFY2(store.open(path, 0600), qPrintable(store.errorString()));
    store.close();
    QCOMPARE(rows(path, QStringLiteral("PRAGMA user_version")),
             QStringList{QString::number(PracticeStore::SchemaVersion)});
    // Every row as it was.
    QCOMPARE(everyRow(path), before);
    QCOMPARE(keptCounts(path), countedFromTheGroups(path));
    QVERIFY(store.open(path, 0600));
    // And read through the store, what schema 4 counted.
    QMap<QString, QStringList> read;
    for (const int drill : {Drills::TypedRecall, Drills::Dictation}) {
        for (int day = Today - 1; day <= Today + 30; ++day) {
            const QString key = QStringLiteral("%1 %2 ").arg(drill).arg(day);
            int count = -1;
            QVERIFY(store.dueCount(day, &count, PracticeStore::AllGroups, 0, drill));
            read[key + "due"] = QStringList{QString::number(count)};
            QVERIFY(store.introducedOn(day, &count, drill));
            read[key + "introduced"] = QStringList{QString::number(count)};
            // The empty lists make an entry even for a day without answers. The expected map has
            // one there too, and the maps are equal only when their keys are.
            read[key + "items"] = read[key + "weeks"] = QStringList();
            QMap<int, PracticeStore::FieldCounts> items;
            QVERIFY(store.fieldCounts(day, &items, drill));
            for (auto it = items.cbegin(); it != items.cend(); ++it)
                read[key + "items"] << QStringLiteral("%1|%2|%3").arg(it.key()).arg(it->answers).arg(it->wrong);
            QList<PracticeStore::WeekCounts> weeks;
            QVERIFY(store.weekCounts(day, &weeks, drill));
            for (const PracticeStore::WeekCounts& w : weeks)
                read[key + "weeks"] << QStringLiteral("%1|%2|%3").arg(w.monday).arg(w.answers).arg(w.right);
        }
    }
    QCOMPARE(read, expected);
    // Of some groups only, and of one record.
    int count = -1;
    // The mask has bit 1 alone, which matches the condition grp = 1 of the query above.
    QVERIFY(store.dueCount(Today + 30, &count, 1u << 1));
    QCOMPARE(QStringList{QString::number(count)}, dueInGroup);
    QVERIFY(store.dueCount(Today + 30, &count, PracticeStore::AllGroups, 2));
    QCOMPARE(count, 3);
    QList<int> forecast;
    QVERIFY(store.dueForecast(Today + 9, 5, &forecast));
    QStringList forecastRead;
    for (const int n : forecast)
        forecastRead << QString::number(n);
    QCOMPARE(forecastRead, byDay);
}

void TestPracticeStore::countsFollowEveryChange_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("a new group answered") << 0;
    QTest::newRow("a group answered again") << 1;
    QTest::newRow("a grade changed") << 2;
    QTest::newRow("a card changed") << 3;
    QTest::newRow("a record removed") << 4;
    QTest::newRow("a removed record put back") << 5;
    QTest::newRow("records beyond the file forgotten") << 6;
}

void TestPracticeStore::countsFollowEveryChange()
{
    QFETCH(int, change);
    QTemporaryDir dir;
    const QString path = migratedCopy(dir);
    QVERIFY(!path.isEmpty());
    // Taken after the migration and before the change, so that the end of the test can tell
    // whether the change took effect.
    const QStringList groupsBefore = rows(path, QStringLiteral("SELECT * FROM group_due ORDER BY 1, 2, 3"));
    const QStringList logBefore = rows(path, QStringLiteral("SELECT COUNT(*) FROM answer_log"));
    {
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
        // The file holds verbo2 at record 1 and verbo3 at 2, verbo1 removed and set aside.
        const int day = Today + 9;
        bool done = false;
        switch (change) {
        case 0:
            // The card must be that of the verb the record has in this file: record 1 holds
            // verbo2, hence numberedCard(2).
            done = store.record(firstAnswer(group(1, 5), numberedCard(2), day, 4));
            break;
        case 1:
            done = store.record(firstAnswer(group(2, 0), numberedCard(3), day, 4));
            break;
        case 2: {
            PracticeStore::GroupAnswer answer = firstAnswer(group(2, 0), numberedCard(3), day, 4);
            done = store.record(answer);
            // The second call replaces the answer just recorded. The group's due day moves from
            // day + 4 to day + 9, so the kept count of the one has to go down as that of the other
            // goes up.
            answer.amends = true;
            for (PracticeStore::FormState& s : answer.states)
                s.dueDay = day + 9;
            done = done && store.record(answer);
            break;
        }
        case 3: {
            Fields card = numberedCard(3);
            // The person is counted from 0 here, so this is the io form. The stored form no longer
            // matches, which makes the group due on the day given to reconcile().
            card[size_t(VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 0))] =
                VerbRecord::fixedWidth(QStringLiteral("altro"));
            done = store.reconcile(2, card, day);
            break;
        }
        case 4:
            // The bytes given with a removal are a key under which the verb's states are set
            // aside; restoreRecord() in the next case finds verbo1's by the key stored in the
            // file.
            done = store.removeRecord(1, QByteArray("digest of verbo2"));
            break;
        case 5:
            done = store.restoreRecord(1, QByteArray("digest of verbo1"));
            break;
        case 6:
            done = store.forgetRecordsFrom(2);
            break;
        }
        QVERIFY2(done, qPrintable(store.errorString()));
    }
    const QStringList groupsAfter = rows(path, QStringLiteral("SELECT * FROM group_due ORDER BY 1, 2, 3"));
    // Guards against an empty pass: if the change had done nothing, the kept counts would still
    // agree. Either the groups or the number of logged answers must differ.
    QVERIFY(groupsAfter != groupsBefore || rows(path, QStringLiteral("SELECT COUNT(*) FROM answer_log")) != logBefore);
    QCOMPARE(keptCounts(path), countedFromTheGroups(path));
}

void TestPracticeStore::keepsSettings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    {
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
        QCOMPARE(store.retention(), 0.9);
        QCOMPARE(store.newPerDay(), 10);
        QCOMPARE(store.maximumInterval(), 36500);
        QCOMPARE(store.newGroupOrder(), ItemCatalogue::groups());
        QVERIFY(store.setRetention(0.85));
        QVERIFY(store.setNewPerDay(4));
        QVERIFY(store.setMaximumInterval(365));
        // The groups left out (and the unknown 99, and 3 twice) come after the others in the catalogue's order, the
        // compound tenses last.
        QVERIFY(store.setNewGroupOrder({PracticeGroup::PrincipalParts, 3, 99, 0, 3}));
    }
    PracticeStore store;
    QVERIFY(store.open(path, 0600));
    QCOMPARE(store.retention(), 0.85);
    QCOMPARE(store.newPerDay(), 4);
    QCOMPARE(store.maximumInterval(), 365);
    // 99 is dropped and the second 3 ignored, which leaves principal parts, 3 and 0 in the order
    // given. The result names each group once, so a group left out of the call is still offered
    // later on.
    QCOMPARE(store.newGroupOrder(),
             (QList<int>{PracticeGroup::PrincipalParts, 3, 0, 1, 2, 5, 7, 6, 4, 9, 10, 11, 12, 13, 14, 15}));
}

void TestPracticeStore::counts()
{
    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(PracticeStore::FileName), 0600));
    // Today + 3 is a Thursday: its week began on the Monday before.
    const int monday = (Today + 3) / 7 * 7;
    QCOMPARE(QDate::fromJulianDay(monday).dayOfWeek(), 1);
    PracticeStore::GroupAnswer a = firstAnswer(group(1, 0), numberedCard(1), monday - 7, 2);
    a.answers[0].grade = FsrsScheduler::Grade::Again;
    a.answers[1].grade = FsrsScheduler::Grade::Hard;
    QVERIFY(store.record(a));
    PracticeStore::GroupAnswer b = firstAnswer(group(2, 0), numberedCard(2), monday + 1, 1);
    b.answers[0].grade = FsrsScheduler::Grade::Again;
    QVERIFY(store.record(b));
    // A repeat in the sitting is not counted: its answers set no schedule.
    PracticeStore::GroupAnswer repeat = firstAnswer(group(2, 0), numberedCard(2), monday + 1, 1);
    repeat.states.clear();
    repeat.answers[0].grade = FsrsScheduler::Grade::Again;
    QVERIFY(store.record(repeat));

    QMap<int, PracticeStore::FieldCounts> fields;
    QVERIFY(store.fieldCounts(monday - 7, &fields));
    QCOMPARE(fields.size(), 6);
    QCOMPARE(fields[5].answers, 2);
    QCOMPARE(fields[5].wrong, 2);
    // Hard is not a miss, so field 6 has none wrong. In the weekly counts it is not right either:
    // of the six answers of the first week, Again and Hard leave four.
    QCOMPARE(fields[6].wrong, 0);
    QVERIFY(store.fieldCounts(monday, &fields));
    // The same map is passed again and holds the later count alone, so fieldCounts() replaces its
    // content and does not add to it. The repeat on that day is left out.
    QCOMPARE(fields[5].answers, 1);

    QList<PracticeStore::WeekCounts> weeks;
    QVERIFY(store.weekCounts(monday - 30, &weeks));
    // The span begins thirty days before this Monday, yet only the two weeks with answers are
    // listed: a week without any has no entry.
    QCOMPARE(weeks.size(), 2);
    QCOMPARE(weeks[0].monday, monday - 7);
    QCOMPARE(weeks[0].answers, 6);
    QCOMPARE(weeks[0].right, 4);
    QCOMPARE(weeks[1].monday, monday);
    QCOMPARE(weeks[1].right, 5);

    // Record 1's present is overdue on monday + 1 and counts for that day; record 2's falls due the day after.
    QList<int> forecast;
    QVERIFY(store.dueForecast(monday + 1, 4, &forecast));
    QCOMPARE(forecast, (QList<int>{1, 1, 0, 0}));
}

void TestPracticeStore::unreadable_data()
{
    QTest::addColumn<Bad>("bad");
    QTest::addColumn<QString>("reason");

    // The reason here is SQLite's own text, while the ones below come from the store, which names
    // the file it refuses.
    QTest::newRow("not a database") << Bad::Garbage << "file is not a database";
    QTest::newRow("a folder") << Bad::Folder << "morvane-practice.sqlite は通常のファイルではありません。";
    QTest::newRow("a FIFO") << Bad::Fifo << "morvane-practice.sqlite は通常のファイルではありません。";
    QTest::newRow("a link") << Bad::Link << "morvane-practice.sqlite は通常のファイルではありません。";
    QTest::newRow("another user's") << Bad::OtherUser << "morvane-practice.sqlite は別のユーザーのファイルです。";
    // The log beside the record is checked as well as the record itself, and the message names the
    // log.
    QTest::newRow("another user's log beside it")
        << Bad::OtherUsersLog << "morvane-practice.sqlite-wal は別のユーザーのファイルです。";
    QTest::newRow("written by a newer program")
        << Bad::Newer
        << QStringLiteral("新しい版の Quindara で書かれた記録です（版 %1）。").arg(PracticeStore::SchemaVersion + 1);
    QTest::newRow("another program's database") << Bad::OtherProgram << "Quindara の練習の記録ではありません。";
}

void TestPracticeStore::unreadable()
{
    QFETCH(Bad, bad);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    const QString why = makeBad(bad, path);
    // A kind of file that cannot be made, such as another user's when not run by root, skips its
    // row.
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    // Names, kinds and sizes are noted before open(), so that a log or journal left behind by a
    // failed attempt would show up as a further entry.
    const QStringList before = listing(dir.path());
    const QByteArray bytes = fileBytes(path);

    PracticeStore store;
    QVERIFY(!store.open(path, 0600));
    // The kind of failure is given apart from the text, and it has to be the same for every row,
    // whatever the reason.
    QCOMPARE(store.failure(), PracticeStore::Failure::Unreadable);
    QCOMPARE(store.errorString(), CannotRead + reason);
    QVERIFY(!store.isOpen());
    // Nothing is changed, nothing created.
    QCOMPARE(listing(dir.path()), before);
    QCOMPARE(fileBytes(path), bytes);
}

void TestPracticeStore::setAside_data()
{
    // The same rows serve both tests; setAside() does not fetch the reason column.
    unreadable_data();
}

void TestPracticeStore::setAside()
{
    QFETCH(Bad, bad);

    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    const QString why = makeBad(bad, path);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const QByteArray bytes = fileBytes(path);
    PracticeStore store;
    // The failed open() has to come first: the store keeps the path and the mode from it, and
    // setAsideAndStartNew() is given neither. The new file's mode of 0640 is checked at the end.
    QVERIFY(!store.open(path, 0640));
    QString aside;
    QVERIFY2(store.setAsideAndStartNew(&aside), qPrintable(store.errorString()));
    QVERIFY(store.isOpen());
    QVERIFY(store.record(firstAnswer(group(1, 0), numberedCard(1), Today, 1)));
    store.close();

    // The old one under a name of its own, as it was; the new one in its place.
    const QFileInfo old(aside);
    QCOMPARE(old.path(), dir.path());
    QVERIFY2(QRegularExpression(QStringLiteral("^morvane-practice\\.unreadable-\\d{8}-\\d{6}\\.sqlite$"))
                 .match(old.fileName())
                 .hasMatch(),
             qPrintable(old.fileName()));
    // exists() follows a link and would be false if its target were gone, so a link is accepted as
    // present by itself.
    QVERIFY(old.exists() || old.isSymLink());
    QCOMPARE(fileBytes(aside), bytes);
    // The log has moved together with its database under the matching new name and still belongs
    // to the other user. Left at the old place, it would lie beside the new record as if it were
    // its log.
    if (bad == Bad::OtherUsersLog)
        QCOMPARE(QFileInfo(aside + QStringLiteral("-wal")).ownerId(), 65534u);
    QCOMPARE(rows(path, QStringLiteral("SELECT COUNT(*) FROM form_state")), QStringList{"6"});
    struct stat info;
    // lstat looks at the entry itself. With stat, a link still in place would pass as a regular
    // file while the new record was written to its target.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(int(info.st_mode & 0777), 0640);
}

void TestPracticeStore::damagedPagesAreAReadFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    {
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
        // Three hundred records make the file larger than the twenty pages required below, so that
        // most of the data lies beyond the two pages left intact.
        for (int r = 1; r <= 300; ++r)
            QVERIFY(store.record(firstAnswer(group(r, 0), numberedCard(r), Today, 1 + r % 20)));
    }
    // Every page after the first two made garbage: the header and the schema still read.
    QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.size() > 20 * 4096);
    for (qsizetype i = 2 * 4096; i < bytes.size(); ++i)
        bytes[i] = char(0x5A);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    PracticeStore store;
    int count = 0;
    // The damage may be met by open() or only by the first query, and either is accepted. The
    // second call is made only when open() succeeded, so the failure read below is that of
    // whichever call met the damage.
    QVERIFY(!store.open(path, 0600) || !store.dueCount(Today + 30, &count));
    QCOMPARE(store.failure(), PracticeStore::Failure::Unreadable);
    // The reason depends on where the damage is met, so it is only required that some text follows
    // the first line.
    QVERIFY2(store.errorString().startsWith(CannotRead) && store.errorString().size() > CannotRead.size(),
             qPrintable(store.errorString()));
}

QTEST_GUILESS_MAIN(TestPracticeStore)
#include "tst_practicestore.moc"
