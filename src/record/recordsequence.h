// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QString>

#include <functional>

// The records an exporter writes, in order: the stored ones read from the data file, or the card as shown.
class RecordSequence {
public:
    // visit returns false to stop.
    using VisitRecord = std::function<bool(int number, const VerbRecord& record)>;
    using VisitBytes = std::function<bool(int number, const char* bytes)>;

    virtual ~RecordSequence() = default;

    virtual int count() const = 0;
    // Each record's texts; a card's may run past a field's 20 characters. False when visit stopped or a read
    // failed (errorString).
    virtual bool visit(const VisitRecord& visit) const = 0;
    // Each record as the 1060 bytes the data file holds for it; by default the texts encoded as a save would.
    virtual bool visitBytes(const VisitBytes& visit) const;
    // Why the last read failed.
    virtual QString errorString() const { return {}; }
};
