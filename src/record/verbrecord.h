// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fieldlayout.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

// One verb: 53 text fields of exactly 20 characters, in the order they have on disk and on the card.
struct VerbRecord : FieldLayout {
    QString Infinitive;
    QString PastParticiple;
    QString PresentParticiple;
    QString Auxiliary;
    QString Gerund;
    std::array<QString, FormCount> Forms;

    // Every field holds 20 spaces.
    VerbRecord();

    static VerbRecord filledWith(QChar c);

    // The fixed-width store: cut to 20 characters or fill up with spaces.
    static QString fixedWidth(const QString& text);
    // A field's text as the user reads it: without the spaces that fill it up to 20 characters.
    static QString withoutPadding(const QString& field);
    static QStringView withoutPadding(QStringView field);
    // The same for bytes: a field as stored, a text as read from a CSV file.
    static QByteArrayView bytesWithoutPadding(QByteArrayView field);

    QString& field(int index);
    const QString& field(int index) const;
    QString& field(Field f) { return field(index(f)); }
    const QString& field(Field f) const { return field(index(f)); }
    void storeField(int index, const QString& text) { field(index) = fixedWidth(text); }

    friend bool operator==(const VerbRecord& a, const VerbRecord& b);
};
