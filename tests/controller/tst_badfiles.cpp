// SPDX-License-Identifier: GPL-2.0-or-later
#include "fakesurfaces.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Runs a table of damaged and odd data files through the real controller with fake screen parts
// and checks what is shown and what a save writes back. The helpers at the top build file bytes
// and the text expected for them; browseAndSave_data pairs each file with a record count and a
// list of expected fields. For each row, browseAndSave writes the file, keeps its bytes, starts
// the program, lets browse walk the records, then edits the first and last and compares the new
// file with the kept bytes. The file must exist before StartUp, and the kept bytes are read before
// it too, so a stray write during startup or browsing also counts as a change.
constexpr int RecordLength = 1060;
// A record is 53 of these fields with nothing between them: 53 * 20 = 1060 bytes. Lengths here are
// bytes, while card text is counted in characters.
constexpr int FieldLength = 20;

// Writes morvane.dat in the current folder.
using FileMaker = std::function<void()>;

// What the card shows in one field of one record while browsing.
struct Shown {
    // Counted from 1, whereas field below is counted from 0.
    int record;
    int field;
    // May carry padding, since browse strips trailing spaces before it compares.
    QString text;
};

} // namespace

// These must stand at global scope, which is why the unnamed namespace closes and opens again
// around them. Without them the two types could not be used as test data columns.
Q_DECLARE_METATYPE(FileMaker)
Q_DECLARE_METATYPE(QList<Shown>)

namespace {

const QByteArray Katsuyoukei = QByteArray::fromHex("8a8897708c60"); // 活用形 in code page 932

// Field k of verb n: "nn-kk活用形活用形", 17 bytes and 3 spaces, so a cut at 10 bytes halves 形.
QByteArray verbField(int n, int k)
{
    // The remainder keeps the head at five bytes for large verb numbers, so 32767 gives "67-" and
    // the field still has 17 bytes before its padding.
    const QByteArray head =
        QByteArray::number(n % 100).rightJustified(2, '0') + '-' + QByteArray::number(k).rightJustified(2, '0');
    return (head + Katsuyoukei + Katsuyoukei).leftJustified(FieldLength, ' ');
}

// The text counterpart of verbField: 11 characters padded to 20, where the stored form has 17
// bytes padded to 20.
QString verbText(int n, int k)
{
    return QStringLiteral("%1-%2活用形活用形")
        .arg(n % 100, 2, 10, QLatin1Char('0'))
        .arg(k, 2, 10, QLatin1Char('0'))
        .leftJustified(FieldLength, QLatin1Char(' '));
}

QByteArray verbRecord(int n)
{
    QByteArray bytes;
    for (int k = 0; k < 53; ++k)
        bytes += verbField(n, k);
    return bytes;
}

// A failed check returns from this helper only. The test is marked as failed, but the caller
// carries on.
void writeFile(const QByteArray& bytes)
{
    QVERIFY(writeFile(RecordController::DataFileName, bytes));
}

// Verbs 1, 2, ... cut to a length.
FileMaker verbsCutTo(qint64 length)
{
    // Whole records are added until the length is reached, then the surplus is cut off. For 1590
    // that is two records, 2120 bytes, with the last 530 removed.
    return [length] {
        QByteArray bytes;
        for (int n = 1; bytes.size() < length; ++n)
            bytes += verbRecord(n);
        writeFile(bytes.left(length));
    };
}

FileMaker bytesOf(const QByteArray& bytes)
{
    return [bytes] { writeFile(bytes); };
}

// 40000 record slots, mostly a hole; real verbs at 1, 2, the 16-bit limit and past it.
void makeSparseFile()
{
    // Written first because the file is then opened without truncation and only made longer, so
    // records 1 and 2 stay in place.
    writeFile(verbRecord(1) + verbRecord(2));
    QFile file(RecordController::DataFileName);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Growing the file fills the new part with zero bytes, which is why untouched slots such as
    // record 3 are expected to show blank fields.
    QVERIFY(file.resize(qint64(40000) * RecordLength));
    for (int n : {32766, 32767, 32768, 40000}) {
        QVERIFY(file.seek(qint64(n - 1) * RecordLength));
        QCOMPARE(file.write(verbRecord(n)), RecordLength);
    }
}

// The same seed gives the same bytes on each run, so a failure can be repeated.
QByteArray randomBytes(quint32 seed, int size)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// One field's raw bytes, at most 20 and not yet padded, with the text the card must show for them.
struct BadField {
    QByteArray bytes;
    QString shown;
};

const QChar Unreadable(0xFFFD);

// Broken and cut double-byte sequences, one per field, each with what the card shows.
QList<BadField> badSequences()
{
    // A lead byte without a usable second byte shows as one U+FFFD, and the second byte is then
    // read on its own: 82 20 41 gives U+FFFD, a space and A. In the last entry ed40 and fa5c both
    // show 纊, so the text alone cannot tell which pair was stored; the byte comparison after
    // saving covers that.
    return {
        {QByteArray::fromHex("822041"), padded(QString(Unreadable) + QStringLiteral(" A"))},
        {QByteArray::fromHex("820041"), padded(QString(Unreadable) + QStringLiteral(" A"))},
        {QByteArray::fromHex("827f41"), padded(QString(Unreadable) + QChar(0x7F) + QLatin1Char('A'))},
        {QByteArray::fromHex("8540"), padded(QString(Unreadable) + QLatin1Char('@'))},
        {QByteArray::fromHex("80a0fdfeff"), padded(QString(5, Unreadable))},
        {QByteArray(19, 'a') + '\x82', QString(19, 'a') + Unreadable},
        {QByteArray::fromHex("a062"), padded(QString(Unreadable) + QLatin1Char('b'))},
        {QByteArray::fromHex("82a082"), padded(QStringLiteral("あ") + Unreadable)},
        {QByteArray::fromHex("f03ff07f"), padded(QString(Unreadable) + QStringLiteral("?") + Unreadable + QChar(0x7F))},
        {QByteArray::fromHex("ed40fa5c"), padded(QStringLiteral("纊纊"))},
    };
}

FileMaker badSequenceFile()
{
    // Each sequence is padded to a full field so that the next one starts on a field boundary. A
    // sound second record follows the broken one.
    return [] {
        QByteArray record;
        for (const BadField& f : badSequences())
            record += f.bytes.leftJustified(FieldLength, ' ');
        writeFile(record.leftJustified(RecordLength, ' ') + verbRecord(2));
    };
}

QList<Shown> badSequencesShown()
{
    // Walks the same list in the same order as badSequenceFile, so k is the field where each
    // sequence was stored.
    QList<Shown> shown;
    int k = 0;
    for (const BadField& f : badSequences())
        shown.append({1, k++, f.shown});
    return shown;
}

// Code page 932's user area: F040 to F19E stand for U+00A0 to U+017F, the rest reads as itself.
QByteArray userAreaRecord()
{
    // Each lead byte has 188 trail bytes, as 7F is skipped. Three leads make 1128 bytes, cut to
    // 1060, which is 530 whole characters, ten to a field.
    QByteArray bytes;
    for (int lead : {0xF0, 0xF1, 0xF9}) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail != 0x7F)
                bytes += char(lead) + QByteArray(1, char(trail));
        }
    }
    return bytes.left(RecordLength).leftJustified(RecordLength, ' ');
}

// Byte value v at position p of a field, 'a' around it: a lead byte meets a trail byte, or ends the field.
QByteArray everyByteEverywhere()
{
    // 20 positions times 256 values make 5120 fields, or 102400 bytes. Rounded up to whole records
    // that is 97, matching the count in the test row.
    QByteArray bytes;
    for (int p = 0; p < FieldLength; ++p) {
        for (int v = 0; v < 256; ++v) {
            QByteArray field(FieldLength, 'a');
            field[p] = char(v);
            bytes += field;
        }
    }
    return bytes.leftJustified((bytes.size() + RecordLength - 1) / RecordLength * RecordLength, ' ');
}

// Returns the index of the first differing byte, or -1 when both are equal. If one is a prefix of
// the other, the result is the shorter length, so a missing or added tail is also reported.
qint64 firstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype size = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return i;
    }
    return a.size() == b.size() ? -1 : size;
}

} // namespace

// Qt Test calls init and cleanup around each row of browseAndSave_data, so no program state passes
// from one file to the next.
class TestBadFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void browseAndSave_data();
    void browseAndSave();

private:
    void browse(int last, const QList<Shown>& shown);

    std::unique_ptr<FakeProgram> m_program;
};

void TestBadFiles::init()
{
    m_program = std::make_unique<FakeProgram>();
    QVERIFY(m_program->isValid());
}

void TestBadFiles::cleanup()
{
    m_program.reset();
}

void TestBadFiles::browseAndSave_data()
{
    // The column names must match those fetched in browseAndSave, and each row must supply its
    // values in this order and with exactly these types.
    QTest::addColumn<FileMaker>("makeFile");
    QTest::addColumn<int>("records");
    QTest::addColumn<QList<Shown>>("shown");

    // The field in which a cut at half a record falls: 26 * 20 = 520, leaving 10 of its bytes.
    // These are five for the head, four for 活用 and the lone first half of 形.
    const QString cut = QStringLiteral("-26活用") + Unreadable;
    const QString blank(FieldLength, QLatin1Char(' '));

    // The data is still shown although the count is 0. Together with the rows for 1590 and 2650
    // bytes this fixes the rounding of halves to the even number: 0.5 gives 0, 1.5 gives 2 and 2.5
    // gives 2.
    QTest::newRow("half a record counts as none")
        << verbsCutTo(530) << 0
        << QList<Shown>{{1, 25, verbText(1, 25)}, {1, 26, padded(QStringLiteral("01") + cut)}, {1, 27, blank}};
    QTest::newRow("just over half a record counts as one")
        << verbsCutTo(531) << 1 << QList<Shown>{{1, 26, padded(QStringLiteral("01-26活用形"))}, {1, 27, blank}};
    QTest::newRow("one and a half records")
        << verbsCutTo(1590) << 2
        << QList<Shown>{{1, 52, verbText(1, 52)}, {2, 26, padded(QStringLiteral("02") + cut)}, {2, 52, blank}};
    QTest::newRow("two and a half records round to two")
        << verbsCutTo(2650) << 2 << QList<Shown>{{2, 52, verbText(2, 52)}};
    QTest::newRow("three records and seven bytes")
        << verbsCutTo(3 * RecordLength + 7) << 3 << QList<Shown>{{3, 52, verbText(3, 52)}};
    QTest::newRow("two records less a byte")
        << verbsCutTo(2 * RecordLength - 1) << 2 << QList<Shown>{{2, 52, verbText(2, 52)}};
    // The second record has 1059 bytes, so its last field holds 18 letters and a lead byte, and
    // its twentieth byte is absent.
    QTest::newRow("file cut after a lead byte")
        << bytesOf(verbRecord(1) + QByteArray(RecordLength - 2, 'a') + '\x82') << 2
        << QList<Shown>{{2, 0, QString(FieldLength, QLatin1Char('a'))},
                        {2, 52, QString(18, QLatin1Char('a')) + Unreadable + QLatin1Char(' ')}};
    QTest::newRow("zero-filled") << bytesOf(QByteArray(5 * RecordLength, '\0')) << 5
                                 << QList<Shown>{{1, 0, blank}, {5, 52, blank}};
    // The count stops at 32767 although the file has 40000 slots. The verbs at 32768 and 40000 are
    // never browsed, but the comparison after saving checks that their bytes survive. The function
    // is wrapped explicitly because the row value must have the column's type.
    QTest::newRow("sparse file of 40000 records") << FileMaker(makeSparseFile) << 32767
                                                  << QList<Shown>{{2, 0, verbText(2, 0)},
                                                                  {3, 0, blank},
                                                                  {32765, 52, blank},
                                                                  {32766, 5, verbText(32766, 5)},
                                                                  {32767, 52, verbText(32767, 52)}};
    // No text is predicted here; only the general checks in browse and the byte checks after
    // saving apply.
    QTest::newRow("random bytes") << bytesOf(randomBytes(20240611, 6 * RecordLength + 123)) << 6 << QList<Shown>{};
    QTest::newRow("broken double-byte sequences") << badSequenceFile() << 2 << badSequencesShown();
    // Field 22 starts at character 220, so it opens with U+00A0 + 220 = U+017C. Four characters
    // later the mapped range ends, and character 224 reads as U+E000 + 224 = U+E0E0.
    QTest::newRow("user-defined characters")
        << bytesOf(userAreaRecord()) << 1
        << QList<Shown>{{1, 0, padded(QStringLiteral("\u00a0¡¢£¤¥¦§¨©"))},
                        {1, 1, padded(QStringLiteral("ª«¬\u00ad®¯°±²³"))},
                        {1, 22, padded(QStringLiteral("żŽžſ\ue0e0\ue0e1\ue0e2\ue0e3\ue0e4\ue0e5"))}};
    // Field 256p + v of the file holds byte v at position p.
    const auto byteAt = [](int p, int v, const QString& text) {
        // For example p = 7 and v = 255 give index 1799, which is field 50 of record 34.
        const int index = 256 * p + v;
        return Shown{index / VerbRecord::FieldCount + 1, index % VerbRecord::FieldCount, text};
    };
    // At position 0 the byte 82 joins the following 61 into Ｂ, so 20 bytes give only 19 characters
    // and a space fills the text. At position 19 it has no partner left and is unreadable.
    QTest::newRow("every byte value in every position of a field")
        << bytesOf(everyByteEverywhere()) << 97
        << QList<Shown>{byteAt(0, 0x00, QLatin1Char(' ') + QString(19, QLatin1Char('a'))),
                        byteAt(0, 0x61, QString(FieldLength, QLatin1Char('a'))),
                        byteAt(0, 0x82, QStringLiteral("Ｂ") + QString(18, QLatin1Char('a')) + QLatin1Char(' ')),
                        byteAt(7, 0xFF, QString(7, QLatin1Char('a')) + Unreadable + QString(12, QLatin1Char('a'))),
                        byteAt(19, 0x82, QString(19, QLatin1Char('a')) + Unreadable)};
}

// Shows records 1 to last as the scroll bar does and checks the card at each.
void TestBadFiles::browse(int last, const QList<Shown>& shown)
{
    const QList<QStringList> grid = m_program->table.grid;
    const int listed = m_program->records.recordCount();
    // Index of the next expected entry. It advances only while the entry belongs to the current
    // record, so shown must be sorted by record; an entry out of order or beyond last is left over
    // and fails the final check.
    qsizetype next = 0;
    for (int n = 1; n <= last; ++n) {
        m_program->controller.loadRecord(n);
        m_program->controller.ShowRecordNumber();
        QCOMPARE(m_program->status.label, QString::number(n));
        // Each field shows its text, never the spaces that fill it up to 20 characters.
        for (int k = 0; k < VerbRecord::FieldCount; ++k)
            QVERIFY(!m_program->card.fields[size_t(k)].endsWith(QLatin1Char(' ')));
        // The table lists a stored record with the principal parts the card shows.
        if (n <= listed) {
            // Column 0 of a table row holds the record number, so field f is found in column f +
            // 1.
            for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
                QCOMPARE(VerbRecord::withoutPadding(grid[n][f + 1]), m_program->card.fields[size_t(f)]);
        }
        for (; next < shown.size() && shown[next].record == n; ++next)
            QCOMPARE(m_program->card.fields[size_t(shown[next].field)], VerbRecord::withoutPadding(shown[next].text));
    }
    QCOMPARE(next, shown.size());
}

void TestBadFiles::browseAndSave()
{
    QFETCH(FileMaker, makeFile);
    QFETCH(int, records);
    QFETCH(QList<Shown>, shown);

    makeFile();
    const QByteArray original = readFile();

    QVERIFY(m_program->controller.StartUp());
    QCOMPARE(m_program->boxes.shown, records == 0 ? QStringList{Messages::noData()} : QStringList{});
    // With none stored, startup begins an empty record 1.
    const int last = qMax(records, 1);
    QCOMPARE(int(m_program->controller.recordCount()), last);
    QCOMPARE(m_program->status.maximum, last);
    // Row n belongs to record n, which leaves row 0 before the records and one row after them for
    // the new entry.
    QCOMPARE(m_program->table.grid.size(), last + 2);
    QCOMPARE(m_program->table.grid.back().at(1), FakeTable::NewEntry);

    browse(last, shown);
    // A failed check inside browse returns only from browse, so the test has to stop here itself.
    if (QTest::currentTestFailed())
        return;

    struct Saved {
        int number;
        std::array<QString, VerbRecord::FieldCount> card;
    };
    std::vector<Saved> saved;
    // With a single record both numbers are 1, and the check below keeps it from being saved
    // twice.
    for (int n : {1, last}) {
        if (!saved.empty() && saved.back().number == n)
            continue;
        m_program->controller.loadRecord(n);
        m_program->controller.ShowRecordNumber();
        m_program->card.fields[0] = QStringLiteral("salvato");
        m_program->card.fields[4] = QStringLiteral("perché");
        // This is 25 bytes in code page 932, five more than a field can hold, so the save has to
        // shorten it.
        m_program->card.fields[52] = QStringLiteral("a活用形活用形活用形活用形");
        // Copied before the save, because the card is reused when the next record is loaded.
        saved.push_back({n, m_program->card.fields});
        QVERIFY(m_program->controller.SaveCurrentRecord());
        QCOMPARE(m_program->table.grid[n].at(0), QStringLiteral(" %1").arg(n));
        QCOMPARE(m_program->table.grid[n].at(1), padded(QStringLiteral("salvato")));
        QCOMPARE(m_program->table.grid[n].at(5), padded(QStringLiteral("perché")));
    }

    const QByteArray after = readFile();
    qint64 expectedLength = original.size();
    // Saving may lengthen the file to the end of the saved slot but must not shorten it: 1590
    // bytes become 2120, while 2650 stay 2650 with the trailing half record intact.
    for (const Saved& s : saved)
        expectedLength = qMax(expectedLength, qint64(s.number) * RecordLength);
    QCOMPARE(after.size(), expectedLength);

    // Every byte outside the saved records is as it was.
    qint64 from = 0;
    // Compares the stretches between saved slots, then the rest after the last one. This relies on
    // saved being in ascending order. Where a file ends before a stretch begins, mid gives an
    // empty array.
    for (const Saved& s : saved) {
        const qint64 slot = qint64(s.number - 1) * RecordLength;
        const qint64 at = firstDifference(after.mid(from, slot - from), original.mid(from, slot - from));
        QVERIFY2(at < 0, qPrintable(QStringLiteral("byte %1 changed").arg(from + at)));
        from = slot + RecordLength;
    }
    const qint64 at = firstDifference(after.mid(from), original.mid(from));
    QVERIFY2(at < 0, qPrintable(QStringLiteral("byte %1 changed").arg(from + at)));

    for (const Saved& s : saved) {
        const QByteArray slot = after.mid(qint64(s.number - 1) * RecordLength, RecordLength);
        QCOMPARE(slot.mid(0, FieldLength), QByteArray("salvato").leftJustified(FieldLength, ' '));
        // The é is stored as the user area pair f08a: U+00E9 is 73 places after U+00A0, and 73
        // trail bytes after 40, skipping 7f, is 8a.
        QCOMPARE(slot.mid(4 * FieldLength, FieldLength).toHex(' '),
                 QByteArray::fromHex("7065726368f08a").leftJustified(FieldLength, ' ').toHex(' '));
        // The tenth double-byte character would be cut in half, so it is dropped.
        QCOMPARE(slot.mid(52 * FieldLength, FieldLength), 'a' + Katsuyoukei.repeated(3) + ' ');
        // Every field the save did not change keeps its bytes, also those no text stands for.
        const QByteArray read = original.mid(qint64(s.number - 1) * RecordLength, RecordLength);
        // Where the old file ended inside the record, the absent bytes must now be spaces. In the
        // 530-byte file, field 26 keeps its ten bytes, the halved 形 included, and gains ten
        // spaces.
        for (int k = 0; k < VerbRecord::FieldCount; ++k) {
            if (k != 0 && k != 4 && k != 52)
                QCOMPARE(slot.mid(k * FieldLength, FieldLength).toHex(' '),
                         read.mid(k * FieldLength, FieldLength).leftJustified(FieldLength, ' ').toHex(' '));
        }

        // Loaded again, the card shows what it showed when saved.
        m_program->controller.loadRecord(s.number);
        for (int k = 0; k < VerbRecord::FieldCount; ++k) {
            // Field 52 is the one whose typed text did not fit, so its reloaded text is the
            // shortened form.
            const QString expected =
                VerbRecord::withoutPadding(k == 52 ? QStringLiteral("a活用形活用形活用形") : s.card[size_t(k)]);
            QCOMPARE(m_program->card.fields[size_t(k)], expected);
        }
    }
}

QTEST_GUILESS_MAIN(TestBadFiles)
#include "tst_badfiles.moc"
