// SPDX-License-Identifier: GPL-2.0-or-later
#include "storedpracticecards.h"

#include "recordcontroller.h"

// Answers questions about the cards from the controller's stored records, keeping no copy between
// calls.
int StoredPracticeCards::recordCount() const
{
    return m_controller.fileRecordCount();
}

bool StoredPracticeCards::fields(int record, Fields* fields) const
{
    VerbRecord read;
    // A failed read leaves the caller's fields as they were.
    if (!m_controller.readStoredRecord(record, read))
        return false;
    for (int f = 0; f < VerbRecord::FieldCount; ++f)
        (*fields)[size_t(f)] = read.field(f);
    return true;
}

bool StoredPracticeCards::visitFilledGroups(int first, const FilledGroups& visit) const
{
    bool stopped = false;
    const bool read = m_controller.visitStoredRecordBytes(first, [&](int number, const char* bytes) {
        stopped = !visit(number, filledGroups(bytes));
        return !stopped;
    });
    // A visit ended by the visitor is no failure, whatever the controller returned for it.
    return read || stopped;
}
