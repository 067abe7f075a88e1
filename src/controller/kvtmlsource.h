// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class QIODevice;

// The verbs of a KVTML 2.0 file, as KvtmlExport writes them and as Parley keeps its conjugations: each entry of a
// word type marked as verb (every entry where the file marks none) becomes a record.
class KvtmlSource {
    Q_DECLARE_TR_FUNCTIONS(KvtmlSource)

public:
    // False for a file that is no XML, not KVTML or another version of it (errorString says which).
    bool read(QIODevice& device);

    const QList<VerbRecord>& records() const { return m_records; }
    QString errorString() const { return m_error; }

private:
    QList<VerbRecord> m_records;
    QString m_error;
};
