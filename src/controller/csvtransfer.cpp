// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvtransfer.h"

#include "csvexport.h"
#include "fieldheadings.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"

#include <QFile>
#include <QSaveFile>

bool CsvTransfer::exportCsv(QIODevice& device, const Progress& progress)
{
    QStringList headings;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        headings << FieldHeadings::fileHeading(k);
    CsvExport csv(headings);
    const bool written = m_controller.exportStoredRecords(
        csv, device, [&](int done, int total) { return !progress || progress(done, total); });
    m_cancelled = csv.wasCancelled();
    m_error = csv.errorString();
    return written;
}

bool CsvTransfer::exportCsv(const QString& path, const Progress& progress)
{
    m_cancelled = false;
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen: a buffered QSaveFile can commit a file cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_controller.messages().inform(Messages::csvCannotWrite().arg(file.errorString()));
        return false;
    }
    if (!exportCsv(file, progress)) {
        file.cancelWriting();
        if (!m_cancelled)
            m_controller.messages().inform(Messages::csvCannotWrite().arg(m_error));
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        m_controller.messages().inform(Messages::csvCannotWrite().arg(m_error));
        return false;
    }
    return true;
}

bool CsvTransfer::checkImport(const QString& path, CsvImportPlan& plan, const Progress& progress)
{
    m_cancelled = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        m_controller.messages().inform(Messages::csvCannotRead().arg(m_error));
        return false;
    }
    // After every byte the file holds, so that cutting back to its length undoes the import exactly.
    if (plan.check(file, FieldHeadings::fileHeading(0), m_controller.firstNumberAfterFile(), progress))
        return true;
    m_cancelled = plan.wasCancelled();
    m_error = plan.errorString();
    if (!m_cancelled)
        m_controller.messages().inform(Messages::csvCannotRead().arg(m_error));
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
            texts << Messages::csvTooManyFields().arg(row, QString::number(p.count));
            break;
        case CsvImportPlan::Problem::Kind::DoesNotFit:
            texts << Messages::csvDoesNotFit().arg(row, column, FieldHeadings::field(p.column), p.text);
            break;
        case CsvImportPlan::Problem::Kind::Unstorable:
            texts << Messages::csvUnstorable().arg(row, column, FieldHeadings::field(p.column), p.text);
            break;
        case CsvImportPlan::Problem::Kind::OverLimit:
            texts << Messages::csvOverLimit().arg(row, QString::number(p.count));
            break;
        }
    }
    if (plan.problemCount() > qint64(plan.problems().size()))
        texts << Messages::csvMoreProblems(plan.problemCount() - qint64(plan.problems().size()));
    return texts;
}

QString CsvTransfer::importQuestion(const CsvImportPlan& plan)
{
    return plan.problems().empty() ? Messages::csvImportCount(plan.recordCount()) : Messages::csvImportCut();
}

bool CsvTransfer::importCsv(const CsvImportPlan& plan, const Progress& progress)
{
    m_cancelled = false;
    const int count = plan.recordCount();
    bool stopped = false;
    const bool written = m_controller.appendRecords(plan.firstRecord(), plan.records(), [&](int done) {
        stopped = progress && !progress(done, count);
        return !stopped;
    });
    if (!written) {
        m_cancelled = stopped;
        m_error = m_controller.fileErrorString();
    }
    return written;
}
