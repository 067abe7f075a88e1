// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A stored field's 20 bytes straight to the two texts the search keeps of it, with no QString between: the folded
// text, as SearchFolding::fold gives it of FieldCodec::decode's text, and the shown text, decode's text without the
// spaces at either end, in UTF-8. The first search reads every field of the file so, most of them plain ASCII.
class FieldFolding {
public:
    // The most either text takes: three bytes of UTF-8 for each of the 20 bytes (half-width kana).
    static constexpr int MaxBytes = 60;

    // Writes the folded text to folded and returns its size. Writes the shown text to shown and its size to
    // shownSize only when it differs from the folded text; else shown is left alone and shownSize is -1. Each
    // buffer holds MaxBytes. Runs on one thread, as the codec does.
    static int fold(const char* field, char* folded, char* shown, int* shownSize);
};
