// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvtransfer.h"

#include "csvexport.h"
#include "csvsource.h"
#include "fieldcodec.h"
#include "fieldheadings.h"
#include "kvtmlsource.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "systemerror.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

#include <algorithm>

// Takes verbs from a CSV file, or from a KVTML file turned into the same kind of table, into the
// open record file in separate steps. A check fills a CsvImportPlan and writes no records; the
// question and the lines shown to the user are built from that plan, and an import then carries it
// out through m_controller. Before an import that writes over stored verbs, compareWithStored sets
// the plan against the file. When a check or an import returns false, m_cancelled tells a stop by
// the progress callback from a failure, whose text is in m_error.
bool CsvTransfer::checkImport(const QString& path, CsvImportPlan& plan, const Progress& progress)
{
    m_cancelled = false;
    CsvSource source;
    if (!source.open(path)) {
        m_error = source.errorString();
        m_messages.inform(Messages::csvCannotRead().arg(m_error));
        return false;
    }
    QFile& file = source.file();
    // After every byte the file holds, so that cutting back to its length undoes the import exactly.
    if (plan.check(file, FieldHeadings::fileHeading(0), m_records.firstNumberAfterFile(), progress))
        return true;
    // A stop and a failure both come back as false from the plan; only a failure gets a message,
    // since the user already knows of a stop.
    m_cancelled = plan.wasCancelled();
    m_error = plan.errorString();
    if (!m_cancelled)
        m_messages.inform(Messages::csvCannotRead().arg(m_error));
    return false;
}

namespace {

// Lends a list of records to the exporter without copying it. It keeps only a reference, so the
// list must outlive it.
class ReadRecords : public RecordSequence {
public:
    explicit ReadRecords(const QList<VerbRecord>& records) : m_records(records) {}
    int count() const override { return int(m_records.size()); }
    bool visit(const VisitRecord& visit) const override
    {
        for (qsizetype k = 0; k < m_records.size(); ++k) {
            // The list counts from 0 and record numbers from 1: the record at index 0 is visited
            // as number 1. A visitor that returns false ends the walk, and visit() passes that on.
            if (!visit(int(k) + 1, m_records.at(k)))
                return false;
        }
        return true;
    }

private:
    const QList<VerbRecord>& m_records;
};

} // namespace

bool CsvTransfer::checkKvtmlImport(const QString& path, CsvImportPlan& plan, const Progress& progress)
{
    m_cancelled = false;
    m_fromKvtml = true;
    // Opened as a CSV file is, so that a FIFO or a device is refused rather than waited on.
    CsvSource file;
    KvtmlSource source;
    if (!file.open(path)) {
        m_error = file.errorString();
        m_messages.inform(Messages::kvtmlCannotRead().arg(m_error));
        return false;
    }
    if (!source.read(file.file())) {
        m_error = source.errorString();
        m_messages.inform(Messages::kvtmlCannotRead().arg(m_error));
        return false;
    }
    // The verbs as the CSV export would write them, so that they are checked, compared and written as its rows.
    QStringList headings;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        headings << FieldHeadings::fileHeading(k);
    // The table exists only in memory; its first heading is the same fileHeading(0) that the check
    // below is given.
    QBuffer table;
    table.open(QIODevice::ReadWrite);
    CsvExport(headings).write(table, ReadRecords(source.records()), {});
    // Writing leaves the buffer's position at its end, so without this the check would find
    // nothing to read.
    table.seek(0);
    if (plan.check(table, FieldHeadings::fileHeading(0), m_records.firstNumberAfterFile(), progress))
        return true;
    m_cancelled = plan.wasCancelled();
    m_error = plan.errorString();
    if (!m_cancelled)
        m_messages.inform(Messages::kvtmlCannotRead().arg(m_error));
    return false;
}

QStringList CsvTransfer::problemTexts(const CsvImportPlan& plan)
{
    QStringList texts;
    for (const CsvImportPlan::Problem& p : plan.problems()) {
        const QString row = QString::number(p.row);
        // The plan counts columns from 0, the user from 1.
        const QString column = QString::number(p.column + 1);
        switch (p.kind) {
        case CsvImportPlan::Problem::Kind::TooManyFields:
            texts << Messages::csvTooManyFields().arg(row, QString::number(p.count));
            break;
        case CsvImportPlan::Problem::Kind::DoesNotFit:
            // All the values go into one arg() call, which fills the places in a single pass: a
            // "%1" inside the file's own text stays as it is.
            texts << Messages::csvDoesNotFit().arg(row, column, FieldHeadings::field(p.column), p.text);
            break;
        case CsvImportPlan::Problem::Kind::Unstorable:
            texts << Messages::csvUnstorable().arg(row, column, FieldHeadings::field(p.column), p.text);
            break;
        case CsvImportPlan::Problem::Kind::OverLimit:
            texts << Messages::csvOverLimit().arg(row, QString::number(p.count));
            break;
        case CsvImportPlan::Problem::Kind::InvalidBytes:
            texts << Messages::csvInvalidBytes(p.count).arg(row, encodingName(plan));
            break;
        case CsvImportPlan::Problem::Kind::NulBytes:
            texts << Messages::csvNulBytes().arg(row, column, FieldHeadings::field(p.column));
            break;
        }
    }
    // The plan may count more problems than it lists. With 130 counted and 100 listed, the last
    // line speaks of the other 30.
    if (plan.problemCount() > qint64(plan.problems().size()))
        texts << Messages::csvMoreProblems(plan.problemCount() - qint64(plan.problems().size()));
    return texts;
}

QString CsvTransfer::encodingName(const CsvImportPlan& plan)
{
    // Whatever is not UTF-8 is named Shift-JIS, so a further encoding would need its own case
    // here.
    return plan.encoding() == CsvTable::Encoding::Utf8 ? QStringLiteral("UTF-8") : Messages::csvShiftJis();
}

QString CsvTransfer::importQuestion(const CsvImportPlan& plan) const
{
    // A partial record at the end of the data file, not counted until now, becomes one when rows follow it.
    const int count = plan.newRecordCount();
    // With 10 records counted, a partial one after them and 3 new rows from number 12, 3 + (12 - 1
    // - 10) = 4 records appear. Without the partial one the rows start at 11 and 3 appear. With no
    // new rows nothing is written, so the partial record stays uncounted.
    const int appear = count == 0 ? 0 : count + qMax(0, plan.firstRecord() - 1 - m_controller.recordCount());
    const QString question = plan.problems().empty() ? Messages::csvImportCount(appear) : Messages::csvImportCut();
    if (m_fromKvtml)
        return question;
    return Messages::csvReadAs().arg(encodingName(plan)) + QLatin1Char('\n') + question;
}

bool CsvTransfer::importCsv(const CsvImportPlan& plan, const Progress& progress)
{
    m_cancelled = false;
    const int count = plan.newRecordCount();
    if (count == 0)
        return true;
    bool stopped = false;
    const bool written = m_controller.appendRecords(plan.firstRecord(), plan.newRecords(), [&](int done) {
        // An empty progress function never stops the write. The flag is kept because appendRecords
        // returns false for a stop and for a failed write alike.
        stopped = progress && !progress(done, count);
        return !stopped;
    });
    if (!written) {
        m_cancelled = stopped;
        m_error = m_records.errorString();
    }
    return written;
}

bool CsvTransfer::compareWithStored(CsvImportPlan& plan)
{
    if (m_records.recordCount() == 0)
        return true;
    const bool read = plan.compareWithStored([this](const std::function<void(int, const char*)>& visit) {
        // The plan's visitor returns nothing while the collection's must say whether to go on;
        // true takes the walk through every record from number 1.
        return m_records.visitRecordBytes(1, [&visit](int number, const char* bytes) {
            visit(number, bytes);
            return true;
        });
    });
    if (!read)
        m_messages.inform(Messages::cannotRead().arg(RecordController::DataFileName, m_records.errorString()));
    return read;
}

QStringList CsvTransfer::changeTexts(const CsvImportPlan& plan) const
{
    const auto shown = [](const QByteArray& field) {
        const QString text = VerbRecord::withoutPadding(FieldCodec::decode(field));
        return text.isEmpty() ? Messages::csvEmptyField() : text;
    };
    QStringList texts;
    // No record has number 0, so the first change always looks up its infinitive. Changes in a row
    // for one record then share that lookup.
    int number = 0;
    QString infinitive;
    for (const CsvImportPlan::Change& change : plan.changes()) {
        if (change.number != number) {
            number = change.number;
            infinitive = VerbRecord::withoutPadding(m_records.record(number).field(0));
        }
        texts << Messages::csvChangedField().arg(infinitive, FieldHeadings::field(change.field), shown(change.before),
                                                 shown(change.after));
    }
    return texts;
}

QString CsvTransfer::overwriteQuestion(const CsvImportPlan& plan, bool withEncoding)
{
    const QString question = Messages::csvOverwrite(plan.changedRecordCount(), int(plan.changes().size()));
    if (!withEncoding)
        return question;
    return Messages::csvReadAs().arg(encodingName(plan)) + QLatin1Char('\n') + question;
}

bool CsvTransfer::importOverwriting(const CsvImportPlan& plan, const Progress& progress)
{
    m_cancelled = false;
    m_overwritten.clear();
    std::vector<VerbCollection::Overwrite> rows;
    rows.reserve(plan.overwrites().size());
    // Each row points into the plan's own bytes, row times RecordLength from their start, so the
    // plan must stay unchanged until the write returns. The widening to qsizetype comes before the
    // multiplication, which could overflow an int.
    for (const CsvImportPlan::Overwrite& o : plan.overwrites())
        rows.push_back({o.number, plan.records().constData() + qsizetype(o.row) * VerbRecord::RecordLength});
    // Progress runs over both parts, the rows written over and the new ones appended.
    const int count = int(rows.size()) + plan.newRecordCount();

    bool stopped = false;
    int written = 0;
    const bool imported = m_controller.importOverwriting(
        rows, plan.firstRecord(), plan.newRecords(),
        [&](int done) {
            stopped = progress && !progress(done, count);
            return !stopped;
        },
        written);
    // Done before the result is looked at, because records written ahead of a failure or a stop
    // stay changed and must be reported. Several rows may go to one record: numbers 7, 4, 7 are
    // kept as 7, 4.
    for (int i = 0; i < written; ++i) {
        const int number = rows[size_t(i)].number;
        if (std::find(m_overwritten.begin(), m_overwritten.end(), number) == m_overwritten.end())
            m_overwritten.push_back(number);
    }
    if (!imported) {
        m_cancelled = stopped;
        m_error = m_records.errorString();
    }
    return imported;
}

QString CsvTransfer::overwrittenReport() const
{
    if (m_overwritten.empty())
        return QString();
    // A message box of thousands of lines would reach past the screen.
    constexpr size_t MaxListed = 20;
    QStringList lines{Messages::csvOverwritten(int(m_overwritten.size()))};
    for (size_t i = 0; i < m_overwritten.size() && i < MaxListed; ++i) {
        const int number = m_overwritten[i];
        // The number goes in first and the infinitive last, so a percent sign in the infinitive is
        // not taken for a place to fill.
        lines << QStringLiteral("%1: %2").arg(number).arg(
            VerbRecord::withoutPadding(m_records.record(number).field(0)));
    }
    // For 25 records the report has the heading, 20 lines and a last line for the other 5.
    if (m_overwritten.size() > MaxListed)
        lines << Messages::csvMoreOverwritten(int(m_overwritten.size() - MaxListed));
    return lines.join(QLatin1Char('\n'));
}
