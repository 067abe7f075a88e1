// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordexporter.h"

#include <QStringList>

// The stored records as a CSV table: a header row of the headings, then one row per record in record order, each
// field its text without the padding spaces, and an apostrophe before a text a spreadsheet would run as a formula.
class CsvExport : public RecordExporter {
public:
    explicit CsvExport(const QStringList& headings) : m_headings(headings) {}

    bool write(QIODevice& device, const RecordSequence& records, const Progress& progress) override;

private:
    QStringList m_headings;
};
