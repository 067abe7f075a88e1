// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvtransfer.h"

#include "csvexport.h"
#include "csvsource.h"
#include "fieldcodec.h"
#include "fieldheadings.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "statusbarsurface.h"
#include "tablesurface.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstring>

bool CsvTransfer::exportCsv(QIODevice& device, const Progress& progress)
{
    QStringList headings;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        headings << FieldHeadings::field(k);
    CsvExport csv(m_controller.m_file, headings);
    const bool written = csv.write(device, m_controller.fileRecordCount(),
                                   [&](int done, int total) { return !progress || progress(done, total); });
    m_cancelled = csv.wasCancelled();
    m_readFailed = csv.readFailed();
    m_error = csv.errorString();
    return written;
}

bool CsvTransfer::exportCsv(const QString& path, const Progress& progress)
{
    m_cancelled = false;
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen: a buffered QSaveFile can commit a file cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_controller.messages().inform(Messages::CsvCannotWrite.arg(file.errorString()));
        return false;
    }
    if (!exportCsv(file, progress)) {
        file.cancelWriting();
        if (m_readFailed)
            m_controller.messages().inform(Messages::CannotRead.arg(RecordController::DataFileName, m_error));
        else if (!m_cancelled)
            m_controller.messages().inform(Messages::CsvCannotWrite.arg(m_error));
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        m_controller.messages().inform(Messages::CsvCannotWrite.arg(m_error));
        return false;
    }
    return true;
}

bool CsvTransfer::checkImport(const QString& path, CsvImportPlan& plan, const Progress& progress)
{
    m_cancelled = false;
    CsvSource source;
    if (!source.open(path)) {
        m_error = source.errorString();
        m_controller.messages().inform(Messages::CsvCannotRead.arg(m_error));
        return false;
    }
    QFile& file = source.file();
    // After every byte the file holds, so that cutting back to its length undoes the import exactly.
    const qint64 length = m_controller.m_file.length();
    const int first = int((length + DataFile::RecordLength - 1) / DataFile::RecordLength) + 1;
    if (plan.check(file, FieldHeadings::field(0), first, progress))
        return true;
    m_cancelled = plan.wasCancelled();
    m_error = plan.errorString();
    if (!m_cancelled)
        m_controller.messages().inform(Messages::CsvCannotRead.arg(m_error));
    return false;
}

QStringList CsvTransfer::problemTexts(const CsvImportPlan& plan)
{
    QStringList texts;
    for (const CsvImportPlan::Problem& p : plan.problems()) {
        const QString row = QString::number(p.row);
        const QString column = QString::number(p.column + 1);
        switch (p.kind) {
        case CsvImportPlan::Problem::Kind::TooManyFields:
            texts << Messages::CsvTooManyFields.arg(row, QString::number(p.count));
            break;
        case CsvImportPlan::Problem::Kind::DoesNotFit:
            texts << Messages::CsvDoesNotFit.arg(row, column, FieldHeadings::field(p.column), p.text);
            break;
        case CsvImportPlan::Problem::Kind::Unstorable:
            texts << Messages::CsvUnstorable.arg(row, column, FieldHeadings::field(p.column), p.text);
            break;
        case CsvImportPlan::Problem::Kind::OverLimit:
            texts << Messages::CsvOverLimit.arg(row, QString::number(p.count));
            break;
        case CsvImportPlan::Problem::Kind::InvalidBytes:
            texts << QCoreApplication::translate("Messages",
                                                 "%1 行目: %2 として読めないバイトが %n 個あります。「?」になります。",
                                                 nullptr, p.count)
                         .arg(row, encodingName(plan));
            break;
        case CsvImportPlan::Problem::Kind::NulBytes:
            texts << QCoreApplication::translate("Messages",
                                                 "%1 行目 %2 列（%3）: NUL 文字があります。空白として読まれます。")
                         .arg(row, column, FieldHeadings::field(p.column));
            break;
        }
    }
    if (plan.problemCount() > qint64(plan.problems().size()))
        texts << Messages::CsvMoreProblems.arg(plan.problemCount() - qint64(plan.problems().size()));
    return texts;
}

QString CsvTransfer::encodingName(const CsvImportPlan& plan)
{
    return plan.encoding() == CsvTable::Encoding::Utf8 ? QStringLiteral("UTF-8")
                                                       : QCoreApplication::translate("Messages", "シフト JIS");
}

QString CsvTransfer::importQuestion(const CsvImportPlan& plan) const
{
    const QString assumed =
        QCoreApplication::translate("Messages", "%1 の CSV ファイルとして読みました。").arg(encodingName(plan));
    // A partial record at the end of the data file, not counted until now, becomes one when rows follow it.
    const int appear =
        plan.recordCount() == 0 ? 0 : plan.recordCount() + qMax(0, plan.firstRecord() - 1 - m_controller.RecordCount);
    return assumed + QLatin1Char('\n') +
           (plan.problems().empty() ? Messages::CsvImportCount.arg(appear) : Messages::CsvImportCut);
}

bool CsvTransfer::importCsv(const CsvImportPlan& plan, const Progress& progress)
{
    m_cancelled = false;
    RecordController& c = m_controller;
    const int count = plan.recordCount();
    if (count == 0)
        return true;
    bool stopped = false;
    const bool written = c.m_file.appendRecords(plan.firstRecord(), plan.records(), [&](int done) {
        stopped = progress && !progress(done, count);
        return !stopped;
    });
    if (!written) {
        m_cancelled = stopped;
        m_error = c.m_file.errorString();
        if (!stopped)
            c.m_messages.inform(c.fileFailureMessage());
        return false;
    }

    const int first = plan.firstRecord();
    const int last = first + count - 1;
    const int known = c.RecordCount;
    // Rows the table has (new records not saved yet) take the texts; the rest are added below them.
    std::vector<PrincipalRows::Bytes> added;
    const int from = qMin(first, known + 1);
    c.m_file.readRecordBytes(from, last - from + 1, [&](int number, const char* bytes) {
        if (number > known) {
            PrincipalRows::Bytes row;
            std::memcpy(row.data(), bytes, row.size());
            added.push_back(row);
            return true;
        }
        c.m_table.selectCell(number, 0);
        c.m_table.setCellText(RecordController::numberColumnText(number));
        for (int f = 0; f < VerbRecord::PrincipalCount; ++f) {
            c.m_table.selectCell(number, f + 1);
            c.m_table.setCellText(FieldCodec::decode(bytes + f * VerbRecord::FieldLength, VerbRecord::FieldLength));
        }
        return true;
    });
    if (!added.empty())
        c.m_table.appendStoredRows(known + 1, PrincipalRows(std::move(added)));
    c.RecordCount = qint16(qMax(known, last));
    c.m_statusBar.setScrollMaximum(c.RecordCount);
    c.CurrentRecord = qint16(first);
    c.LoadCurrentRecord();
    c.ShowRecordNumber();
    return true;
}
