// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafilepracticecards.h"

// Serves the practice cards from the data file, reading it on each call and caching nothing, with
// records numbered from 1.
int DataFilePracticeCards::recordCount() const
{
    return DataFile::recordCount(m_file.length());
}

bool DataFilePracticeCards::fields(int record, Fields* fields) const
{
    return m_file.readRecords(record, 1, [fields](int, const VerbRecord& read) {
        for (int f = 0; f < VerbRecord::FieldCount; ++f)
            (*fields)[size_t(f)] = read.field(f);
        return true;
    });
}

bool DataFilePracticeCards::visitFilledGroups(int first, const FilledGroups& visit) const
{
    // Both ends count: first 8 of 10 records gives 3, and first 11 gives 0, which is success with
    // nothing visited.
    const int count = recordCount() - first + 1;
    if (count <= 0)
        return true;
    bool stopped = false;
    const bool read = m_file.readRecordBytes(first, count, [&](int number, const char* bytes) {
        stopped = !visit(number, filledGroups(bytes));
        return !stopped;
    });
    // A stop by the visitor is not a failure; false is left for a read that failed.
    return read || stopped;
}
