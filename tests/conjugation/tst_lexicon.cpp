// SPDX-License-Identifier: GPL-2.0-or-later
#include "lexicon.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

// The lexicon as the program reads it: the table made from the generator in a process of its own, then mapped.
class TestLexicon : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order they are declared. They share m_dir, so a new test needs
    // file and folder names of its own, or it may find a table that another one left.
    void madeOnceThenRead();
    void madeAgainWhenTheGeneratorChanges();
    void damagedTableIsMadeAgain();
    void tableOfOtherRulesIsMadeAgain();
    void damagedFormIsMadeAgain();
    void noCacheMakesATableForTheRun();
    void packagedTableIsReadFirst_data();
    void packagedTableIsReadFirst();
    void oneMakerAtATime();
    void damagedGeneratorFallsBack_data();
    void damagedGeneratorFallsBack();
    void packagedGeneratorMustMatchItsPackage_data();
    void packagedGeneratorMustMatchItsPackage();
    void makingIsToldOnTheEventLoop_data();
    void makingIsToldOnTheEventLoop();

private:
    // Copies path into m_dir as name, replacing a file already there, and returns the copy's path,
    // or an empty string if reading or writing failed. A size of 0 or more cuts the copy to that
    // many bytes, a negative one keeps it whole, and tail is added after the cut.
    QString copyOf(const QString& path, const QString& name, qint64 size = -1, const QByteArray& tail = {});
    // Holds the caches, generators and scripts of the tests; QTemporaryDir removes it with the
    // test object.
    QTemporaryDir m_dir;
};

namespace {

// A small generator whose table has three verbs, zappare and zoppare among them. The counts of 3
// below depend on it.
const QString tiny = QStringLiteral(TINY_GENERATOR);

// Names only, without subfolders, and an empty list for a folder that does not exist. Comparing it
// with an exact list also shows that no lock or half-made table was left beside verbs.table.
QStringList filesIn(const QString& directory)
{
    return QDir(directory).entryList(QDir::Files);
}

} // namespace

QString TestLexicon::copyOf(const QString& path, const QString& name, qint64 size, const QByteArray& tail)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = in.readAll();
    if (size >= 0)
        bytes.truncate(size);
    bytes += tail;
    QFile out(m_dir.filePath(name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return {};
    return out.fileName();
}

void TestLexicon::madeOnceThenRead()
{
    const QString cache = m_dir.filePath(u"made-once"_qs);
    {
        // The inner scope ends this Lexicon before the second one is made, so the second has to
        // find its table on disk.
        const Lexicon lexicon(tiny, cache);
        QVERIFY(lexicon.isAvailable());
        const auto zappare = lexicon.forms(u"zappare"_qs);
        QVERIFY(zappare.has_value());
        QCOMPARE(zappare->fields[FieldLayout::formField(FieldLayout::Tense::SubjunctivePresent, 2)], u"zappi"_qs);
        const QList<Lexicon::Analysis> imperative3{
            {u"zoppare"_qs, FieldLayout::formField(FieldLayout::Tense::Imperative, 2)}};
        // The capital must not hinder the lookup, and the whole list is compared, so a second
        // reading of the form would fail the test too.
        QCOMPARE(lexicon.analyse(u"Zoppetti"_qs), imperative3);
        QCOMPARE(lexicon.forms(u"parlare"_qs), std::nullopt);
    }
    QCOMPARE(filesIn(cache), QStringList{u"verbs.table"_qs});
    const QDateTime made = QFileInfo(QDir(cache).filePath(u"verbs.table"_qs)).lastModified();
    // Puts time between the two, so that a table written again would show a later modification
    // time than the one noted above.
    QTest::qWait(20);
    const Lexicon again(tiny, cache);
    QVERIFY(again.isAvailable());
    QCOMPARE(QFileInfo(QDir(cache).filePath(u"verbs.table"_qs)).lastModified(), made);
    QCOMPARE(again.table().verbCount(), 3);
}

void TestLexicon::madeAgainWhenTheGeneratorChanges()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const QString cache = m_dir.filePath(u"changed"_qs);
    // The generator's path stays the same throughout the test and only the file behind it changes,
    // so the path alone cannot tell that the table is out of date.
    const QString generator = copyOf(tiny, u"changing.bin"_qs);
    {
        const Lexicon lexicon(generator, cache);
        QVERIFY(lexicon.forms(u"zoppare"_qs).has_value());
    }
    QVERIFY(!copyOf(Lexicon::defaultGeneratorPath(), u"changing.bin"_qs).isEmpty());
    // The folder no-package is never created, so no packaged table can answer instead of the one
    // in the cache.
    const Lexicon lexicon(generator, cache, Lexicon::defaultMakerPath(), m_dir.filePath(u"no-package"_qs));
    // A verb of the old generator must be gone: finding it would mean that the old table was still
    // being read.
    QCOMPARE(lexicon.forms(u"zoppare"_qs), std::nullopt);
    QVERIFY(lexicon.forms(u"andare"_qs).has_value());
    QVERIFY(lexicon.table().verbCount() > 3000);
    QCOMPARE(filesIn(cache), QStringList{u"verbs.table"_qs});
}

void TestLexicon::damagedTableIsMadeAgain()
{
    const QString cache = m_dir.filePath(u"damaged-table"_qs);
    // Half-made tables of makers that were killed, and the lock one of them left.
    QVERIFY(QDir().mkpath(cache));
    for (const QString& name : {u"verbs.table.1.new"_qs, u"verbs.table.2.new"_qs}) {
        QFile left(QDir(cache).filePath(name));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("QVERBS02");
        left.close();
    }
    QFile lock(QDir(cache).filePath(u"verbs.table.lock"_qs));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Laid out like a lock file of Qt's QLockFile: process id, application name and host name on a
    // line each. The host name is this machine's, so that the lock reads as one left by a local
    // process.
    lock.write("999999999\nquindara-verbtable\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    {
        const Lexicon lexicon(tiny, cache);
        QVERIFY(lexicon.isAvailable());
    }
    // Both half-made tables and the lock must be gone, not merely passed over.
    QCOMPARE(filesIn(cache), QStringList{u"verbs.table"_qs});
    QFile table(QDir(cache).filePath(u"verbs.table"_qs));
    const qint64 whole = table.size();
    // Done after the scope above has ended its Lexicon, so the file is not cut while that one
    // still has it mapped.
    QVERIFY(table.resize(whole / 2));
    const Lexicon lexicon(tiny, cache);
    QVERIFY(lexicon.forms(u"zoppare"_qs).has_value());
    // Having its full length again shows that the table on disk was replaced, and that the forms
    // did not come from a table kept elsewhere.
    QCOMPARE(table.size(), whole);
}

void TestLexicon::damagedFormIsMadeAgain()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    {
        // The good table is copied from the default cache below, so a default Lexicon is run
        // first.
        const Lexicon made;
        QVERIFY(made.isAvailable());
    }
    const QString cache = m_dir.filePath(u"damaged-form"_qs);
    QVERIFY(QDir().mkpath(cache));
    QFile good(QDir(Lexicon::defaultCacheDirectory()).filePath(u"verbs.table"_qs));
    QVERIFY(good.open(QIODevice::ReadOnly));
    QByteArray bytes = good.readAll();
    // One byte of andare's "vado", as a disk or a stray write may change it.
    const qsizetype andare = bytes.indexOf("\x06"
                                           "andare");
    QVERIFY(andare > 0);
    const qsizetype vado = bytes.indexOf("vado", andare);
    // The search starts at andare's entry, and the limit of 400 bytes keeps the test from changing
    // a "vado" that stands far away from it.
    QVERIFY(vado > andare && vado < andare + 400);
    // "vado" becomes "vXdo" with the file's length unchanged, so a check of the size alone would
    // not notice the damage.
    bytes[vado + 1] = 'X';
    QFile damaged(QDir(cache).filePath(u"verbs.table"_qs));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    QCOMPARE(damaged.write(bytes), bytes.size());
    damaged.close();

    const Lexicon lexicon(Lexicon::defaultGeneratorPath(), cache, Lexicon::defaultMakerPath(),
                          m_dir.filePath(u"no-package"_qs));
    const auto andareForms = lexicon.forms(u"andare"_qs);
    QVERIFY(andareForms.has_value());
    QCOMPARE(andareForms->fields[5], u"vado"_qs);
    // Opening by name again reads whatever file now stands at that path, so this looks at the
    // table made in place of the damaged one.
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    QVERIFY(!damaged.readAll().contains("vXdo"));
}

void TestLexicon::tableOfOtherRulesIsMadeAgain()
{
    const QString cache = m_dir.filePath(u"other-rules"_qs);
    QVERIFY(QDir().mkpath(cache));
    QFile generator(tiny);
    QVERIFY(generator.open(QIODevice::ReadOnly));
    // Only size and hash are given here; rules keeps its default, which is the value a newly made
    // table is expected to carry below.
    VerbTable::Source older{generator.size(), VerbTable::hashOf(generator)};
    // Flipping one bit gives a value that differs from the present rules whatever they are. Size
    // and hash still match the generator, so the rules alone mark this table as out of date.
    older.rules ^= 1;
    VerbTable::Verb zappare;
    zappare.fields[0] = u"zappare"_qs;
    // The generator gives zappare no past participle, so "zappito" can only come from this
    // handmade table. The new one must have the field empty and three verbs instead of one.
    zappare.fields[FieldLayout::index(FieldLayout::Field::PastParticiple)] = u"zappito"_qs;
    QFile table(QDir(cache).filePath(u"verbs.table"_qs));
    QVERIFY(table.open(QIODevice::WriteOnly));
    QVERIFY(VerbTable::write(table, {zappare}, older));
    table.close();

    const Lexicon lexicon(tiny, cache);
    QVERIFY(lexicon.isAvailable());
    QCOMPARE(lexicon.table().source().rules, VerbTable::Source().rules);
    QCOMPARE(lexicon.table().verbCount(), 3);
    QCOMPARE(lexicon.forms(u"zappare"_qs)->fields[FieldLayout::index(FieldLayout::Field::PastParticiple)], QString());
}

void TestLexicon::noCacheMakesATableForTheRun()
{
    // A file where the cache's folder would be.
    const QString cache = copyOf(tiny, u"not-a-folder"_qs);
    const Lexicon lexicon(tiny, cache);
    // The cache folder cannot be created where a file stands, yet the forms must still be found.
    QVERIFY(lexicon.forms(u"zappare"_qs).has_value());
    // The file in the way must not be removed or turned into a folder.
    QVERIFY(QFileInfo(cache).isFile());
}

void TestLexicon::packagedTableIsReadFirst_data()
{
    // packaged names the kind of table put in the package's folder, with an empty string for none;
    // read tells whether the Lexicon should use it.
    QTest::addColumn<QString>("packaged");
    QTest::addColumn<bool>("read");

    QTest::newRow("true to the generator: read, and no table of the user's") << u"true"_qs << true;
    QTest::newRow("made from another generator: the user's made") << u"other generator"_qs << false;
    QTest::newRow("made by other rules: the user's made") << u"other rules"_qs << false;
    QTest::newRow("damaged: the user's made") << u"damaged"_qs << false;
    QTest::newRow("none: the user's made") << QString() << false;
}

void TestLexicon::packagedTableIsReadFirst()
{
    QFETCH(QString, packaged);
    QFETCH(bool, read);

    // The row's tag is part of the path, so a row cannot find a user's table made by an earlier
    // one.
    const QString root = m_dir.filePath(u"packaged/"_qs + QTest::currentDataTag());
    const QString package = root + u"/var-cache"_qs;
    const QString cache = root + u"/user-cache"_qs;
    QVERIFY(QDir().mkpath(package));
    if (!packaged.isEmpty()) {
        // One verb with a past participle of its own, so that the forms tell which table they came from.
        QFile generator(tiny);
        QVERIFY(generator.open(QIODevice::ReadOnly));
        VerbTable::Source source{generator.size(), VerbTable::hashOf(generator)};
        // The hash stays true to the generator, so the size is the only thing that differs in this
        // row.
        if (packaged == u"other generator"_qs)
            source.size += 1;
        if (packaged == u"other rules"_qs)
            source.rules ^= 1;
        VerbTable::Verb zappare;
        zappare.fields[0] = u"zappare"_qs;
        zappare.fields[FieldLayout::index(FieldLayout::Field::PastParticiple)] = u"zappito"_qs;
        QFile table(package + u"/verbs.table"_qs);
        QVERIFY(table.open(QIODevice::WriteOnly));
        QVERIFY(VerbTable::write(table, {zappare}, source));
        if (packaged == u"damaged"_qs)
            QVERIFY(table.resize(table.size() / 2));
        table.close();
    }

    const Lexicon lexicon(tiny, cache, Lexicon::defaultMakerPath(), package);
    QVERIFY(lexicon.isAvailable());
    // "zappito" and a count of 1 point to the packaged table; an empty field and a count of 3
    // point to one made from the generator.
    QCOMPARE(lexicon.forms(u"zappare"_qs)->fields[FieldLayout::index(FieldLayout::Field::PastParticiple)],
             read ? u"zappito"_qs : QString());
    QCOMPARE(lexicon.table().verbCount(), read ? 1 : 3);
    // When the packaged table is used, nothing may be written to the user's cache.
    QCOMPARE(filesIn(cache), read ? QStringList() : QStringList{u"verbs.table"_qs});
    // The package's folder must list the same names as before, even where its table was refused.
    QCOMPARE(filesIn(package), packaged.isEmpty() ? QStringList() : QStringList{u"verbs.table"_qs});
}

void TestLexicon::oneMakerAtATime()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    // Three programs that need the table at once: one makes it, the others wait for it and find it made.
    const QString cache = m_dir.filePath(u"at-once"_qs);
    QVERIFY(QDir().mkpath(cache));
    const QString table = QDir(cache).filePath(u"verbs.table"_qs);
    QList<QProcess*> makers;
    // The three are started before the first is waited for, so that their runs can overlap.
    for (int i = 0; i < 3; ++i) {
        // Owned by the test object, so the processes are still cleaned up when a check below
        // returns early.
        auto* maker = new QProcess(this);
        maker->start(QStringLiteral(TABLE_MAKER), {Lexicon::defaultGeneratorPath(), table});
        makers << maker;
    }
    QStringList made;
    for (QProcess* maker : std::as_const(makers)) {
        QVERIFY(maker->waitForFinished(120000));
        QCOMPARE(maker->exitCode(), 0);
        // A maker that printed nothing adds an empty string, which compares equal to the null
        // QString counted below.
        made << QString::fromUtf8(maker->readAllStandardOutput()).trimmed();
    }
    // Only the one that made it tells how many verbs it wrote.
    QCOMPARE(made.count(QString()), 2);
    QCOMPARE(filesIn(cache), QStringList{u"verbs.table"_qs});
    const Lexicon lexicon(Lexicon::defaultGeneratorPath(), cache);
    QVERIFY(lexicon.forms(u"andare"_qs).has_value());
}

void TestLexicon::damagedGeneratorFallsBack_data()
{
    // kept is the fraction of the installed generator that is copied, randomTail the number of
    // random bytes put after it. With 0.4 and 200000, a file of 1000000 bytes becomes 400000 true
    // bytes and 200000 random ones.
    QTest::addColumn<double>("kept");
    QTest::addColumn<int>("randomTail");

    // Cut at these fractions lttoolbox crashed in the program's own process; now only the maker may fail.
    for (const double kept : {0.01, 0.3, 0.6, 0.95})
        QTest::addRow("cut at %d %%", int(kept * 100)) << kept << 0;
    QTest::newRow("a valid head, then random bytes") << 0.4 << 200000;
    // Gives copyOf a size of 0, which cuts the copy to nothing; only a negative size would keep it
    // whole.
    QTest::newRow("empty") << 0.0 << 0;
}

void TestLexicon::damagedGeneratorFallsBack()
{
    QFETCH(double, kept);
    QFETCH(int, randomTail);

    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const qint64 size = QFileInfo(Lexicon::defaultGeneratorPath()).size();
    QByteArray tail(randomTail, Qt::Uninitialized);
    // A fixed seed gives the same tail in each run, so a failure can be repeated.
    QRandomGenerator random(27);
    for (char& c : tail)
        c = char(random.bounded(256));
    const QString generator =
        copyOf(Lexicon::defaultGeneratorPath(), u"damaged.bin"_qs, qint64(double(size) * kept), tail);
    QVERIFY(!generator.isEmpty());
    // The rows share this folder, which works because a failed making must leave nothing in it, as
    // the last check makes sure.
    const QString cache = m_dir.filePath(u"damaged-generator"_qs);

    const Lexicon lexicon(generator, cache);
    // Without a table the lookups must still answer, with nullopt and an empty list, rather than
    // bring the program down.
    QVERIFY(!lexicon.isAvailable());
    QCOMPARE(lexicon.forms(u"andare"_qs), std::nullopt);
    QVERIFY(lexicon.analyse(u"vado"_qs).isEmpty());
    QCOMPARE(filesIn(cache), QStringList());
}

void TestLexicon::packagedGeneratorMustMatchItsPackage_data()
{
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("matching");
    // The maker's expected exit code. A generator in no package's list is accepted; one that is
    // listed must have the checksum given there.
    QTest::addColumn<int>("exitCode");

    QTest::newRow("listed with its checksum") << true << true << 0;
    QTest::newRow("listed with another checksum") << true << false << 1;
    QTest::newRow("in no package") << false << false << 0;
}

void TestLexicon::packagedGeneratorMustMatchItsPackage()
{
    QFETCH(bool, listed);
    QFETCH(bool, matching);
    QFETCH(int, exitCode);

    const QString generator = copyOf(tiny, u"packaged.bin"_qs);
    QFile file(generator);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray md5 = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
    // Changes the first four digits and keeps the length, so the line is still well formed and
    // only the sum is wrong.
    if (!matching)
        md5.replace(0, 4, "0000");
    const QString info = m_dir.filePath(u"info"_qs);
    QVERIFY(QDir().mkpath(info));
    QFile sums(info + u"/apertium-tiny.md5sums"_qs);
    QVERIFY(sums.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An entry for another file comes first, so the maker has to look for the generator's path and
    // cannot just take the first sum.
    sums.write("0123456789abcdef0123456789abcdef  usr/share/doc/other\n");
    // The lists of dpkg name files without the leading slash, which sliced(1) takes off:
    // /tmp/a/packaged.bin is listed as tmp/a/packaged.bin.
    if (listed)
        sums.write(md5 + "  " + QFile::encodeName(generator).sliced(1) + "\n");
    sums.close();

    const QString table = m_dir.filePath(u"packaged.table"_qs);
    // The rows share this path, and a table left by the row before would look like one made by a
    // maker that should have refused.
    QFile::remove(table);
    QProcess maker;
    maker.start(QStringLiteral(TABLE_MAKER), {generator, table, info});
    QVERIFY(maker.waitForFinished());
    QCOMPARE(maker.exitCode(), exitCode);
    QCOMPARE(QFile::exists(table), exitCode == 0);
}

void TestLexicon::makingIsToldOnTheEventLoop_data()
{
    // run is the last line of the maker's shell script and decides how it ends.
    QTest::addColumn<QByteArray>("run");
    QTest::addColumn<bool>("made");

    // exec puts the real maker in the shell's place with the same arguments, so its output and
    // exit code are those of the process that was started.
    QTest::newRow("made") << QByteArray("exec '" TABLE_MAKER "' \"$@\"") << true;
    QTest::newRow("the maker fails") << QByteArray("exit 1") << false;
    // The shell sends the signal to itself, so the process ends by a crash and not with an exit
    // code.
    QTest::newRow("the maker crashes") << QByteArray("kill -SEGV $$") << false;
}

void TestLexicon::makingIsToldOnTheEventLoop()
{
    QFETCH(QByteArray, run);
    QFETCH(bool, made);

    const QString cache = m_dir.filePath(QStringLiteral("told-%1").arg(QTest::currentDataTag()));
    // A slow machine's maker: it tells of its lookups, then runs the real one, or fails.
    const QString maker = m_dir.filePath(u"slow-maker"_qs);
    QFile script(maker);
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\necho 'progress 1 4'\nsleep 0.3\necho 'progress 2 4'\n" + run + "\n");
    script.close();
    // The script is started as a program, so it needs the right to be executed.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const Lexicon lexicon(tiny, cache, maker);
    QStringList told;
    int ended = 0;
    // Set before prepare starts the making, so that its first progress line is not missed.
    lexicon.watchMaking([&](int done, int total) { told << QStringLiteral("%1/%2").arg(done).arg(total); },
                        [&] { ++ended; });
    lexicon.prepare();
    // Nothing is waited for: the making is told of from the event loop.
    QVERIFY(lexicon.isMaking());
    QCOMPARE(ended, 0);
    // Runs the event loop while it waits, for up to a minute; the callbacks are called from there.
    QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 60000);
    QVERIFY(!lexicon.isMaking());
    QCOMPARE(told.mid(0, 2), (QStringList{u"1/4"_qs, u"2/4"_qs}));
    // After the script's own two lines the real maker counts the three verbs of the tiny generator
    // up to 3/3. A maker that fails adds nothing after 2/4.
    QCOMPARE(told.last(), made ? u"3/3"_qs : u"2/4"_qs);
    QCOMPARE(lexicon.isAvailable(), made);
    QCOMPARE(lexicon.forms(u"zappare"_qs).has_value(), made);
    QCOMPARE(filesIn(cache), made ? QStringList{u"verbs.table"_qs} : QStringList());
    // Gives the event loop time for a second call of the end callback, which would show if the
    // making were told of twice or the lookups above had started another.
    QTest::qWait(50);
    QCOMPARE(ended, 1);
}

QTEST_GUILESS_MAIN(TestLexicon)
#include "tst_lexicon.moc"
