// SPDX-License-Identifier: GPL-2.0-or-later
#include "lexicon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// The lexicon as the program reads it: the table made from the generator in a process of its own, then mapped.
class TestLexicon : public QObject {
    Q_OBJECT

private slots:
    void madeOnceThenRead();
    void madeAgainWhenTheGeneratorChanges();
    void damagedTableIsMadeAgain();
    void damagedGeneratorFallsBack_data();
    void damagedGeneratorFallsBack();

private:
    QString copyOf(const QString& path, const QString& name, qint64 size = -1, const QByteArray& tail = {});
    QTemporaryDir m_dir;
};

namespace {

const QString tiny = QStringLiteral(TINY_GENERATOR);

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
        const Lexicon lexicon(tiny, cache);
        QVERIFY(lexicon.isAvailable());
        const auto zappare = lexicon.forms(u"zappare"_qs);
        QVERIFY(zappare.has_value());
        QCOMPARE(zappare->fields[FieldLayout::formField(FieldLayout::Tense::SubjunctivePresent, 2)], u"zappi"_qs);
        const QList<Lexicon::Analysis> imperative3{
            {u"zoppare"_qs, FieldLayout::formField(FieldLayout::Tense::Imperative, 2)}};
        QCOMPARE(lexicon.analyse(u"Zoppetti"_qs), imperative3);
        QCOMPARE(lexicon.forms(u"parlare"_qs), std::nullopt);
    }
    QCOMPARE(filesIn(cache), QStringList{u"verbs.table"_qs});
    const QDateTime made = QFileInfo(QDir(cache).filePath(u"verbs.table"_qs)).lastModified();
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
    const QString generator = copyOf(tiny, u"changing.bin"_qs);
    {
        const Lexicon lexicon(generator, cache);
        QVERIFY(lexicon.forms(u"zoppare"_qs).has_value());
    }
    QVERIFY(!copyOf(Lexicon::defaultGeneratorPath(), u"changing.bin"_qs).isEmpty());
    const Lexicon lexicon(generator, cache);
    QCOMPARE(lexicon.forms(u"zoppare"_qs), std::nullopt);
    QVERIFY(lexicon.forms(u"andare"_qs).has_value());
    QVERIFY(lexicon.table().verbCount() > 3000);
    QCOMPARE(filesIn(cache), QStringList{u"verbs.table"_qs});
}

void TestLexicon::damagedTableIsMadeAgain()
{
    const QString cache = m_dir.filePath(u"damaged-table"_qs);
    {
        const Lexicon lexicon(tiny, cache);
        QVERIFY(lexicon.isAvailable());
    }
    QFile table(QDir(cache).filePath(u"verbs.table"_qs));
    QVERIFY(table.resize(table.size() / 2));
    const Lexicon lexicon(tiny, cache);
    QVERIFY(lexicon.forms(u"zoppare"_qs).has_value());
    QCOMPARE(table.size() > 64 * 2, true);
}

void TestLexicon::damagedGeneratorFallsBack_data()
{
    QTest::addColumn<double>("kept");
    QTest::addColumn<int>("randomTail");

    // Cut at these fractions lttoolbox crashed in the program's own process; now only the maker may fail.
    for (const double kept : {0.01, 0.3, 0.6, 0.95})
        QTest::addRow("cut at %d %%", int(kept * 100)) << kept << 0;
    QTest::newRow("a valid head, then random bytes") << 0.4 << 200000;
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
    QRandomGenerator random(27);
    for (char& c : tail)
        c = char(random.bounded(256));
    const QString generator =
        copyOf(Lexicon::defaultGeneratorPath(), u"damaged.bin"_qs, qint64(double(size) * kept), tail);
    QVERIFY(!generator.isEmpty());
    const QString cache = m_dir.filePath(u"damaged-generator"_qs);

    const Lexicon lexicon(generator, cache);
    QVERIFY(!lexicon.isAvailable());
    QCOMPARE(lexicon.forms(u"andare"_qs), std::nullopt);
    QVERIFY(lexicon.analyse(u"vado"_qs).isEmpty());
    QCOMPARE(filesIn(cache), QStringList());
}

QTEST_GUILESS_MAIN(TestLexicon)
#include "tst_lexicon.moc"
