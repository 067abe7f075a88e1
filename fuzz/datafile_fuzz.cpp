// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile.h"
#include "fieldcodec.h"
#include "fuzzcheck.h"
#include "scratchfolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Takes the input as the bytes of a data file and keeps it in memory as the reference. The
// different ways of reading records have to agree with that copy, then one record is saved back
// and the file is compared with it before and after the saved slot. The saving comes last because
// it changes the file on disk that the earlier checks read.
constexpr int RecordLength = VerbRecord::RecordLength;
constexpr int FieldLength = VerbRecord::FieldLength;

// write() may take fewer bytes than it is given, so the loop goes on from where it stopped; a
// result of 0 fails rather than looping for ever. Truncating keeps the tail of a longer earlier
// input out of the file.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    require(fd >= 0, "the scratch file can be written");
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        require(n > 0, "the scratch file takes every byte");
        done += n;
    }
    ::close(fd);
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "the data file can be read back");
    return file.readAll();
}

// What the file holds at one place: missing bytes are spaces.
QByteArray slice(const QByteArray& file, qint64 offset, int size)
{
    // Of a 30-byte file, 20 bytes from offset 20 are the last 10 and 10 spaces; from offset 40
    // they are all spaces.
    QByteArray bytes = offset < file.size() ? file.mid(offset, size) : QByteArray();
    return bytes.leftJustified(size, ' ');
}

QString shownAfterSave(QString text)
{
    // A character the file could not hold comes back as "?".
    return text.replace(QChar(0xFFFD), QLatin1Char('?'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder scratch;
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    writeWhole(scratch.dataFile(), original);

    DataFile file;
    require(file.open(scratch.dataFile()), "the data file opens");
    require(file.length() == original.size(), "the length is the file's size");
    const int count = DataFile::recordCount(file.length());
    require(count >= 0 && count <= DataFile::MaxRecords, "the count is a 16-bit record number");
    // 1500 bytes count as 1 record with 440 left over, 1600 as 2 with 520 missing; exactly half a
    // record may go either way.
    require(qAbs(original.size() - qint64(count) * RecordLength) <= RecordLength / 2,
            "the count is the nearest whole number of records");

    std::vector<VerbRecord> records;
    // Goes one past the count, because rounding down can leave bytes behind the last counted
    // record: of 1500 bytes, record 2 still holds 440.
    for (int n = 1; n <= count + 1; ++n) {
        records.push_back(file.readRecord(n));
        const VerbRecord& record = records.back();
        for (int k = 0; k < VerbRecord::FieldCount; ++k) {
            const QString& text = record.field(k);
            require(text.size() == FieldLength, "every field reads as 20 characters");
            const qint64 offset = qint64(n - 1) * RecordLength + k * FieldLength;
            require(text == FieldCodec::decode(slice(original, offset, FieldLength)),
                    "a field is what its 20 bytes decode to, missing bytes as spaces");
        }
    }

    const PrincipalRows rows = file.readPrincipalRows(count);
    require(rows.count() == count, "one row of principal fields per record");
    for (int i = 0; i < count; ++i) {
        for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
            require(rows.text(i, f) == records[size_t(i)].field(f),
                    "the principal rows decode to the record's first five fields");
    }
    int visited = 0;
    file.readRecords(1, count, [&](int number, const VerbRecord& record) {
        // The count goes up inside the check, so the numbers must come as 1, 2, 3 without gaps,
        // and with no records the callback must not run.
        require(number == ++visited && record == records[size_t(number - 1)],
                "reading records in blocks gives what reading them one by one gives");
        return true;
    });
    require(visited == count, "every record is visited");

    // Save one record as it was read: that slot alone changes, and it reads back as it was shown.
    const int saved = 1 + int(size % size_t(count + 2));
    // saved runs from 1 to count + 2, beyond what records holds, so the record is read afresh. 5
    // bytes give count 0 and 1 + 5 % 2 = 2: the slot starts at 1060, the file grows to 2120 bytes,
    // and bytes 5 to 1059 become NUL.
    const VerbRecord shown = file.readRecord(saved);
    require(file.writeRecord(saved, shown), "a record can be saved");
    const QByteArray after = readWhole(scratch.dataFile());
    const qint64 slot = qint64(saved - 1) * RecordLength;
    require(after.size() == qMax<qint64>(original.size(), slot + RecordLength),
            "the file grows only to the saved slot");
    // Slots a write skips over hold NUL bytes, which read as spaces.
    require(after.left(slot) == original.left(slot).leftJustified(slot, '\0'),
            "the records before the saved one are unchanged");
    require(after.mid(slot + RecordLength) == original.mid(slot + RecordLength),
            "the bytes after the saved record are unchanged");
    const VerbRecord readBack = file.readRecord(saved);
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        if (readBack.field(k) != shownAfterSave(shown.field(k))) {
            std::fprintf(stderr, "field %d shown as \"%s\" read back as \"%s\"\n", k, qPrintable(shown.field(k)),
                         qPrintable(readBack.field(k)));
            require(false, "a saved record reads back as it was shown");
        }
    }
    return 0;
}
