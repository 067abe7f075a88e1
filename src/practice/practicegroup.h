// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QList>
#include <QString>

// One question of the practice: a verb's record and one group of its fields, asked together. Groups 0 to 7 are the
// tense columns in the order of VerbRecord::Tense; group 8 the principal parts.
struct PracticeGroup {
    static constexpr int PrincipalParts = VerbRecord::TenseCount;
    static constexpr int Count = VerbRecord::TenseCount + 1;

    int record = 0;
    int group = 0;

    // The fields asked, in the order they are shown: a tense's six slots, the imperative's five without io (where
    // learners keep the meaning), or the past participle, present participle, gerund and auxiliary.
    static QList<int> fields(int group);
    // The group a field is asked in, or -1 for the infinitive and the imperative's io slot.
    static int groupOf(int field);
    // The lowest and highest field of a group: every field between them belongs to it.
    static int firstField(int group);
    static int lastField(int group);
    // Whether a field's text holds anything but spaces.
    static bool isFilled(const QString& text);

    friend bool operator==(const PracticeGroup&, const PracticeGroup&) = default;
};
