// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "practicestore.h"

#include <QList>
#include <QString>

// Answers the practice record could not take by the program's end, kept in a file beside it until the next start
// writes them in. The file is written whole and synced, and carries a checksum: a damaged one is never applied.
class PendingAnswers {
public:
    // "morvane-practice.sqlite-pending" beside the record.
    static QString pathBeside(const QString& practiceRecord);

    // Writes answers to path with the permission bits given; false (errno set) when it could not.
    static bool save(const QString& path, const QList<PracticeStore::GroupAnswer>& answers, int mode);
    // Reads the file at path; false when it is damaged or cannot be read.
    static bool load(const QString& path, QList<PracticeStore::GroupAnswer>* answers);
};
