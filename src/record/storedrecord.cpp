// SPDX-License-Identifier: GPL-2.0-or-later
#include "storedrecord.h"

#include "fieldcodec.h"

#include <cstring>

// Builds a whole record in out, which must have room for RecordLength bytes. While number is 0
// there are no bytes to keep, so every field is encoded.
void StoredRecord::encodeInto(const VerbRecord& edited, char* out) const
{
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        char* field = out + k * VerbRecord::FieldLength;
        if (number != 0 && edited.field(k) == record.field(k))
            std::memcpy(field, bytes.data() + k * VerbRecord::FieldLength, VerbRecord::FieldLength);
        else
            FieldCodec::encodeInto(edited.field(k), field);
    }
}
