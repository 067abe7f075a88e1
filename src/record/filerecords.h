// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordsequence.h"

class DataFile;

// Records 1 to count of an open data file, read in large blocks.
class FileRecords : public RecordSequence {
public:
    FileRecords(const DataFile& file, int count) : m_file(file), m_count(count) {}

    int count() const override { return m_count; }
    bool visit(const VisitRecord& visit) const override;
    bool visitBytes(const VisitBytes& visit) const override;
    QString errorString() const override;

private:
    const DataFile& m_file;
    int m_count;
};
