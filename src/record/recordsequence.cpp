// SPDX-License-Identifier: GPL-2.0-or-later
#include "recordsequence.h"

#include "fieldcodec.h"

#include <array>

// Encodes each record's texts into one buffer that the next record overwrites, so a visitor must
// copy any bytes it keeps beyond its call.
bool RecordSequence::visitBytes(const VisitBytes& visit) const
{
    std::array<char, VerbRecord::RecordLength> bytes;
    return this->visit([&](int number, const VerbRecord& record) {
        for (int k = 0; k < VerbRecord::FieldCount; ++k)
            FieldCodec::encodeInto(record.field(k), bytes.data() + k * VerbRecord::FieldLength);
        return visit(number, bytes.data());
    });
}
