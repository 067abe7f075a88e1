// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvexport.h"
#include "csvimportplan.h"
#include "csvtable.h"
#include "datafile.h"
#include "fieldcodec.h"
#include "filerecords.h"
#include "fuzzcheck.h"
#include "libcsvrows.h"
#include "scratchfolder.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QUtf8StringView>

#include <cstdint>
#include <cstdlib>

namespace {

// Checks the CSV code on one input from several sides, aborting at the first broken property. The
// input is split and compared with libcsv, then taken as raw data file bytes, exported and read
// back. Next it is read as a table, whose rows are written and read again, and last it goes
// through an import plan whose records are compared with the codec's output. The rows from the
// table reading are the reference for the later steps, so a refused table ends the run early, as
// does a quote left open.
const QString FirstHeading = QStringLiteral("不定法");

using Rows = QList<QList<QByteArray>>;

// refused: the table is UTF-16 or UTF-32 and gives no rows.
Rows readRows(const QByteArray& bytes, CsvTable::Encoding* encoding, bool* refused = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    require(buffer.open(QIODevice::ReadOnly), "a buffer opens");
    CsvTable table(buffer);
    Rows rows;
    int expected = 0;
    // The callback copies each field, since the views point into the table's own text while the
    // rows outlive the call.
    const bool whole = table.read([&](int row, const std::vector<QByteArrayView>& fields, qint64 done, qint64 total) {
        require(row == ++expected, "rows are numbered from 1 in order");
        require(done >= 0 && done <= total, "progress stays within the text");
        QList<QByteArray> copy;
        for (const QByteArrayView field : fields)
            copy << field.toByteArray();
        rows << copy;
        return true;
    });
    const bool isRefused = table.failure() == CsvTable::Failure::Utf16 || table.failure() == CsvTable::Failure::Utf32;
    // An incomplete read is accepted only from a caller that passed refused, and only for UTF-16
    // or UTF-32. Callers that leave it out, such as the reading of the program's own export,
    // insist on a whole table.
    require(whole || (refused && isRefused), "a table that is read to its end is whole");
    require(!isRefused || rows.isEmpty(), "a refused table gives no rows");
    if (refused)
        *refused = isRefused;
    if (encoding)
        *encoding = table.encoding();
    return rows;
}

// Strips trailing U+0020 only, so other white space stays, and a field of nothing but spaces
// becomes empty.
QString withoutPadding(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The same bytes as a data file: every exported field is what the codec reads from its 20 bytes.
void exportAsDataFile(const QByteArray& input)
{
    static const ScratchFolder scratch;
    {
        // The inner scope closes the file, which writes out its buffer, before DataFile opens the
        // same path. Truncating matters because the folder is shared by all runs: a shorter input
        // would otherwise keep the tail of the previous one.
        QFile file(scratch.dataFile());
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
        require(file.write(input) == input.size(), "the scratch file takes every byte");
    }
    DataFile file;
    require(file.open(scratch.dataFile()), "the data file opens");
    // Rounds up, so a partial last record counts: 1061 bytes give (1061 + 1059) / 1060 = 2
    // records, and an empty input gives 0.
    const int count = int((input.size() + VerbRecord::RecordLength - 1) / VerbRecord::RecordLength);
    QStringList headings;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        headings << QStringLiteral("h%1").arg(k);
    QBuffer out;
    require(out.open(QIODevice::WriteOnly), "a buffer opens for writing");
    require(CsvExport(headings).write(out, FileRecords(file, count), {}), "the export is written");
    const Rows rows = readRows(out.data(), nullptr);
    require(rows.size() == count + 1, "a header and a row per record");
    // Fills a partial last record with spaces so that the field offsets below stay inside the
    // array: 1061 bytes grow to 2120.
    const QByteArray padded = input.leftJustified(qsizetype(count) * VerbRecord::RecordLength, ' ');
    for (int r = 0; r < count; ++r) {
        require(rows.at(r + 1).size() == VerbRecord::FieldCount, "every record has 53 fields");
        for (int k = 0; k < VerbRecord::FieldCount; ++k) {
            // Field k of record r starts at r * 1060 + k * 20; record 1, field 2 is at byte 1100.
            const QString expected = withoutPadding(
                FieldCodec::decode(padded.constData() + qsizetype(r) * VerbRecord::RecordLength + k * 20, 20));
            const QByteArray text = expected.toUtf8();
            require(rows.at(r + 1).at(k) == (CsvTable::looksLikeFormula(text) ? "'" + text : text),
                    "an exported field is what the codec reads, behind an apostrophe when it begins like a formula");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // The table's own splitting gives what libcsv gives, in one piece or fed in small ones.
    Rows split;
    CsvTable::split(input, [&](int, const std::vector<QByteArrayView>& fields, qint64, qint64) {
        QList<QByteArray> copy;
        for (const QByteArrayView field : fields)
            copy << field.toByteArray();
        split << copy;
        return true;
    });
    require(split == LibcsvRows::read(input), "rows split as libcsv splits them");
    // Pieces of 7 bytes make quotes, line ends and multi-byte characters fall across the borders
    // between calls.
    require(split == LibcsvRows::read(input, 7), "libcsv's rows do not depend on how it is fed");
    exportAsDataFile(input);
    CsvTable::Encoding encoding;
    bool refused = false;
    const Rows rows = readRows(input, &encoding, &refused);
    if (refused) {
        QBuffer in;
        in.setData(input);
        require(in.open(QIODevice::ReadOnly), "a buffer opens");
        CsvImportPlan plan;
        // The plan must refuse what the table refused, and say why. There are no rows to compare
        // after that, so the run ends here.
        require(!plan.check(in, FirstHeading, 1, {}) && !plan.errorString().isEmpty(),
                "a plan of a refused table fails with the reason");
        return 0;
    }
    for (const QList<QByteArray>& row : rows) {
        // The checks below call front() on rows without testing them, which relies on this.
        require(!row.isEmpty(), "a row has a field");
        for (const QByteArray& field : row)
            require(QUtf8StringView(field).isValidUtf8(), "every field is valid UTF-8");
    }

    // What the table writes reads back as the same rows.
    QBuffer out;
    require(out.open(QIODevice::WriteOnly), "a buffer opens for writing");
    {
        CsvTable table(out);
        // The rows compared below carry no mark, so this also checks that reading drops it from
        // the first field.
        table.writeByteOrderMark();
        for (const QList<QByteArray>& row : rows) {
            for (const QByteArray& field : row)
                table.addField(QByteArrayView(field));
            require(table.endRow(), "a row is written");
        }
        require(table.flush(), "the table is written");
    }
    CsvTable::Encoding again;
    const Rows back = readRows(out.data(), &again);
    // A row of one empty field is an empty line, which reading skips.
    Rows kept;
    for (const QList<QByteArray>& row : rows) {
        // A row holding one empty field is left out, while a row of two empty fields is kept,
        // since its separator makes the line non-empty.
        if (row.size() > 1 || !row.front().isEmpty())
            kept << row;
    }
    require(back == kept, "written rows read back as they were");
    require(again == CsvTable::Encoding::Utf8, "written tables are UTF-8");

    // The plan stores each field as the codec does, within the room the data file has left.
    const int firstRecord = 1 + int(size % 7 == 0 ? DataFile::MaxRecords - 2 : size % 5);
    QBuffer in;
    in.setData(input);
    require(in.open(QIODevice::ReadOnly), "a buffer opens");
    CsvImportPlan plan;
    // Quotes split alike in either encoding, but after the byte-order mark.
    const QByteArrayView whole(input);
    // With the mark left in front, a quote opening the first field would not stand at the field's
    // start and would split differently.
    const QByteArrayView text = whole.startsWith("\xEF\xBB\xBF") ? whole.sliced(3) : whole;
    int openQuoteRow = 0;
    // The rows are ignored here; only openQuoteRow is wanted, and it stays 0 when every quote is
    // closed.
    CsvTable::split(
        text, [](int, const std::vector<QByteArrayView>&, qint64, qint64) { return true; }, &openQuoteRow);
    const bool checked = plan.check(in, FirstHeading, firstRecord, {});
    require(checked == (openQuoteRow == 0), "a plan reads the whole table unless a quote is left open");
    if (!checked)
        return 0;
    // The match is on exact bytes, so a first heading with added spaces makes the row data.
    const bool header = !rows.isEmpty() && rows.front().front() == FirstHeading.toUtf8();
    require(plan.hasHeader() == header, "the header is the first row starting with the first heading");
    const int dataRows = int(rows.size()) - (header ? 1 : 0);
    require(plan.rowCount() == dataRows, "every other row counts");
    // Records before firstRecord are taken: starting at MaxRecords - 1 leaves 2, so five data rows
    // become two records.
    const int room = DataFile::MaxRecords - (firstRecord - 1);
    require(plan.recordCount() == qMin(dataRows, room), "rows become records as far as the limit allows");
    require(plan.records().size() == qsizetype(plan.recordCount()) * VerbRecord::RecordLength,
            "each record is 1060 bytes");
    for (int r = 0; r < plan.recordCount(); ++r) {
        // Record r comes from table row r, or r + 1 when a header stands first.
        const QList<QByteArray>& row = rows.at(r + (header ? 1 : 0));
        for (int k = 0; k < VerbRecord::FieldCount; ++k) {
            // A NUL character is stored as the space it is reported as.
            const QString text =
                k < row.size()
                    ? QString::fromUtf8(CsvTable::withoutFormulaMark(row.at(k))).replace(QChar(u'\0'), QLatin1Char(' '))
                    : QString();
            const QByteArray stored = plan.records().mid(qsizetype(r) * VerbRecord::RecordLength + k * 20, 20);
            require(stored == FieldCodec::encode(text), "a field is stored as the codec stores its text");
        }
    }
    for (const CsvImportPlan::Problem& p : plan.problems()) {
        require(p.row >= 1 && p.row <= rows.size(), "a problem names a row of the table");
        if (p.kind == CsvImportPlan::Problem::Kind::DoesNotFit) {
            // Problem rows count from 1 and include the header, so with a header row 2 is record
            // 0.
            const int r = p.row - 1 - (header ? 1 : 0);
            const QByteArray stored = plan.records().mid(qsizetype(r) * VerbRecord::RecordLength + p.column * 20, 20);
            require(p.text == withoutPadding(FieldCodec::decode(stored)), "a cut field shows what it keeps");
        }
        // The count is that of the row as read, including the fields past the last column that the
        // plan has no place for.
        if (p.kind == CsvImportPlan::Problem::Kind::TooManyFields)
            require(p.count == rows.at(p.row - 1).size() && p.count > VerbRecord::FieldCount,
                    "a long row shows its field count");
    }
    return 0;
}
