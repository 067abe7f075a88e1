// SPDX-License-Identifier: GPL-2.0-or-later
#include "paralleldeflate.h"

#include <QRandomGenerator>
#include <QTest>

#include <zlib.h>

namespace {

// The stream inflated as a zip reader inflates an entry; empty unless it ends exactly where its bytes end.
QByteArray inflated(const QByteArray& stream, qsizetype size)
{
    // The spare byte lets a stream that holds too much show itself: for an expected size of 1000
    // it can give 1001 bytes, which then compare unequal. It also leaves room to write to when the
    // expected size is 0.
    QByteArray out(size + 1, '\0');
    z_stream z{};
    // A negative window size tells zlib to expect raw deflate data, with no zlib header or
    // checksum around it, as a zip entry holds it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    // Z_STREAM_END alone would also accept a stream followed by stray bytes, so the input must be
    // used up as well.
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    out.truncate(qsizetype(z.total_out));
    inflateEnd(&z);
    return whole ? out : QByteArray();
}

// The seed is fixed, so the bytes are the same in each run and a failure can be repeated.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// A text that repeats, as a collection's rows do.
QByteArray rows(qsizetype size)
{
    // A row is 29 or 30 bytes long, so the loop may run past the size and the last row is cut. The
    // \x1f escapes work because the letter after each is no hex digit; a word starting with a to f
    // would be drawn into the escape.
    QByteArray bytes;
    for (int k = 0; bytes.size() < size; ++k)
        bytes += "parl" + QByteArray::number(k % 97) + "are\x1findicativo\x1fio\x1fparlo\x1f";
    return bytes.left(size);
}

} // namespace

// ParallelDeflate cuts its input into pieces, packs them on several threads and joins them into
// one stream. The tests read that stream back with plain zlib, compare its size with that of a
// single piece, and follow the progress calls up to a cancel.
class TestParallelDeflate : public QObject {
    Q_OBJECT

private slots:
    void aStreamAnyInflaterReads_data();
    void aStreamAnyInflaterReads();
    void eachPieceReachesBackIntoTheOneBefore();
    void progressStopsIt();
};

void TestParallelDeflate::aStreamAnyInflaterReads_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<int>("threads");

    QTest::newRow("nothing") << QByteArray() << 4096 << 3;
    QTest::newRow("less than a piece") << rows(1000) << 4096 << 3;
    QTest::newRow("exactly one piece") << rows(4096) << 4096 << 3;
    // 4097 bytes make two pieces, the second a single byte long.
    QTest::newRow("one byte past a piece") << rows(4097) << 4096 << 3;
    QTest::newRow("many pieces on one thread") << rows(100000) << 4096 << 1;
    // 30000 bytes make eight pieces, so half of the 16 threads find no piece to do.
    QTest::newRow("many pieces on more threads than pieces") << rows(30000) << 4096 << 16;
    QTest::newRow("bytes that do not compress") << randomBytes(50000) << 4096 << 3;
    QTest::newRow("pieces of one byte") << rows(300) << 1 << 4;
}

void TestParallelDeflate::aStreamAnyInflaterReads()
{
    QFETCH(QByteArray, input);
    QFETCH(int, pieceSize);
    QFETCH(int, threads);

    ParallelDeflate deflate(1, pieceSize, threads);
    QVERIFY(deflate.compress(input));
    QCOMPARE(deflate.failure(), ParallelDeflate::Failure::None);
    // Even for no input the stream has bytes, because deflate needs a final block to mark the end.
    QVERIFY(!deflate.compressed().isEmpty());
    QCOMPARE(inflated(deflate.compressed(), input.size()), input);
    // The checksum is taken over the input, not over the compressed bytes, and it must come out as
    // if computed in one pass although the work is split.
    QCOMPARE(deflate.crc(),
             quint32(crc32_z(0, reinterpret_cast<const Bytef*>(input.constData()), size_t(input.size()))));
}

void TestParallelDeflate::eachPieceReachesBackIntoTheOneBefore()
{
    // A block of noise said over and over: each piece after the first holds nothing the window before it lacks.
    const QByteArray block = randomBytes(3000);
    // 300000 bytes make 74 pieces. Packed without a look back, each would carry the 3000 bytes of
    // noise anew, over 200 kB in total; with it, the noise is paid for about once, which the limit
    // of twice the single piece's size tells apart.
    const QByteArray input = block.repeated(100);
    ParallelDeflate pieces(1, 4096, 4);
    QVERIFY(pieces.compress(input));
    ParallelDeflate whole(1, input.size(), 1);
    QVERIFY(whole.compress(input));
    QCOMPARE(inflated(pieces.compressed(), input.size()), input);
    QVERIFY2(pieces.compressed().size() < 2 * whole.compressed().size(),
             qPrintable(QString::number(pieces.compressed().size())));
}

void TestParallelDeflate::progressStopsIt()
{
    const QByteArray input = rows(40000);
    QList<qint64> told;
    ParallelDeflate all(1, 10000, 2);
    // The callback's answer decides whether the work goes on, so a wrong total would make
    // compress() fail. It appends to the list without a lock, so the calls must not overlap, and
    // the list compared below needs them in input order despite the two threads.
    QVERIFY(all.compress(input, [&](qint64 done, qint64 total) {
        told << done;
        return total == input.size();
    }));
    QCOMPARE(told, (QList<qint64>{10000, 20000, 30000, 40000}));

    told.clear();
    ParallelDeflate stopped(1, 10000, 2);
    QVERIFY(!stopped.compress(input, [&](qint64 done, qint64) {
        told << done;
        // The second call, at 20000, is the first to answer false, and no call for 30000 may
        // follow.
        return done < 20000;
    }));
    QCOMPARE(stopped.failure(), ParallelDeflate::Failure::Cancelled);
    QCOMPARE(told, (QList<qint64>{10000, 20000}));
    // A cancelled run must not leave the part packed so far where it could pass for a stream.
    QVERIFY(stopped.compressed().isEmpty());
}

QTEST_GUILESS_MAIN(TestParallelDeflate)
#include "tst_paralleldeflate.moc"
