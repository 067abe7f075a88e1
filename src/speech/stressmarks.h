// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Where a form's stress falls when its spelling does not show it: the verb's own first person of the tense (for the
// present, io's stem) carries its stress to the forms stressed on the same syllable (càpito, càpitano; pèrdo,
// pèrdono). Only the synthesiser is given the accent; the card keeps the form as typed.
class StressMarks {
public:
    // The form in field index of a card's 53 texts, with the accent written on its stressed vowel where the
    // verb's forms tell it; the form as it stands otherwise.
    static QString accented(const QStringList& fields, int index);

    // The char index of the stressed vowel of io's form, from its spelling and the stems whose stress it hides.
    static int stressedVowel(const QString& firstPerson, bool present);
};
