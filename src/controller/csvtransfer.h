// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csvimportplan.h"
#include "recordcontroller.h"
#include "verbcollection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class MessageBoxes;

// Rows of a CSV file in as new records, on the controller's open file (the export is one of ExportCommands').
class CsvTransfer {
public:
    // How far the step is, in any unit; returns false to stop it.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    CsvTransfer(VerbCollection& records, RecordController& controller, MessageBoxes& messages)
        : m_records(records), m_controller(controller), m_messages(messages)
    {
    }

    // Reads and checks path for rows after the last stored record. False when it cannot be read (the message has
    // been shown) or progress stopped it.
    bool checkImport(const QString& path, CsvImportPlan& plan, const Progress& progress);
    // The same for the verbs of a KVTML 2.0 file (Parley's), read as the rows of a CSV file of them would be.
    bool checkKvtmlImport(const QString& path, CsvImportPlan& plan, const Progress& progress);
    // Whether the plan came from a CSV file, whose questions name the encoding it was read in.
    bool readCsv() const { return !m_fromKvtml; }
    // One line per problem, by row and column.
    static QStringList problemTexts(const CsvImportPlan& plan);
    // The question before an import: the encoding the file was read in, then the count of records that will
    // appear, or whether to cut what does not fit.
    QString importQuestion(const CsvImportPlan& plan) const;
    static QString encodingName(const CsvImportPlan& plan);
    // Writes the plan's new records (those whose infinitive is stored nowhere) after the stored ones; then the
    // table, the scroll bar and the record label follow and the card shows the first of them. A failed write shows
    // its message; it, or a stop, leaves the file and the windows as they were.
    bool importCsv(const CsvImportPlan& plan, const Progress& progress);

    // Compares the plan's rows with the stored records of their infinitives (CsvImportPlan::compareWithStored).
    // False when the file could not be read (the message has been shown).
    bool compareWithStored(CsvImportPlan& plan);
    // One line per field the import would write over: "credere — 直説法（遠過去） 3: credé → credette".
    QStringList changeTexts(const CsvImportPlan& plan) const;
    // The question before an import that would change stored verbs: how many verbs and fields, whether to write
    // over them.
    static QString overwriteQuestion(const CsvImportPlan& plan, bool withEncoding);
    // The rows that change their stored record, written over it (their fields that hold anything), then the new
    // rows appended as importCsv does. A failure shows its message; the records written before it stay, and
    // overwrittenReport() names them.
    bool importOverwriting(const CsvImportPlan& plan, const Progress& progress);
    // The records written over, by number and infinitive; empty when there were none.
    QString overwrittenReport() const;

    bool wasCancelled() const { return m_cancelled; }
    QString errorString() const { return m_error; }

private:
    VerbCollection& m_records;
    RecordController& m_controller;
    MessageBoxes& m_messages;
    bool m_cancelled = false;
    bool m_fromKvtml = false;
    QString m_error;
    // Records written over, in the order written, each once.
    std::vector<int> m_overwritten;
};
