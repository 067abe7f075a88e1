// SPDX-License-Identifier: GPL-2.0-or-later
#include "storedpracticecards.h"

#include "verbcollection.h"

// Serves practice cards straight from the stored records, either as decoded fields or as raw bytes
// tested for filled groups, and keeps no copy of its own.
int StoredPracticeCards::recordCount() const
{
    return m_records.recordCount();
}

bool StoredPracticeCards::fields(int record, Fields* fields) const
{
    VerbRecord read;
    if (!m_records.readRecord(record, read))
        return false;
    for (int f = 0; f < VerbRecord::FieldCount; ++f)
        (*fields)[size_t(f)] = read.field(f);
    return true;
}

bool StoredPracticeCards::visitFilledGroups(int first, const WantedGroups& wanted, const FilledGroups& visit) const
{
    bool stopped = false;
    const bool read = m_records.visitRecordBytes(first, [&](int number, const char* bytes) {
        const quint32 groups = wanted(number);
        stopped = !visit(number, groups ? filledGroups(bytes, groups) : 0);
        return !stopped;
    });
    // A stop asked for by visit also makes the read return false, so stopped turns that into
    // success and false is left for a failed read.
    return read || stopped;
}
