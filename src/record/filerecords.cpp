// SPDX-License-Identifier: GPL-2.0-or-later
#include "filerecords.h"

#include "datafile.h"

// Hands both kinds of visit to the data file, starting at record 1, and reports that file's own
// error text.
bool FileRecords::visit(const VisitRecord& visit) const
{
    return m_file.readRecords(1, m_count, visit);
}

bool FileRecords::visitBytes(const VisitBytes& visit) const
{
    return m_file.readRecordBytes(1, m_count, visit);
}

QString FileRecords::errorString() const
{
    return m_file.errorString();
}
