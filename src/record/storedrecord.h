// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <array>

// A record as it was read: its text and the file bytes it came from. A field whose text is left as it was goes
// back to the file as these bytes, so that opening a record and saving it changes nothing in the file, whatever
// the decoding made of its bytes (code page 932's duplicate codes, undecodable bytes, NUL bytes).
struct StoredRecord {
    // 0 while nothing has been read.
    int number = 0;
    VerbRecord record;
    // Spaces where the file holds no bytes.
    std::array<char, VerbRecord::RecordLength> bytes{};

    // The bytes of edited: each field whose text equals the text read keeps the bytes read; the others are encoded.
    void encodeInto(const VerbRecord& edited, char* out) const;
};
