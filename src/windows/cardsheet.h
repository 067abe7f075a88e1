// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

class QPainter;

// One card as a page to study from: the infinitive as the title, the principal parts and the auxiliary, then the
// eight tense columns in the card's two bands with the persons in the margin, in the card's fonts.
class CardSheet {
public:
    static constexpr qreal PageWidthMm = 210;
    static constexpr qreal PageHeightMm = 297;

    // The 53 texts of a card or record; padding spaces do not matter.
    explicit CardSheet(const QStringList& fields) : m_fields(fields) {}

    // On the painter's page, an A4 sheet whose top-left corner is the device's origin.
    void paint(QPainter& painter) const;
    // The second page of the verb: its compound tenses, the texts of SharedLexicon's places (none: the card names
    // no auxiliary, which the page says), in the card's two bands; with blank true, the forms left blank.
    void paintCompound(QPainter& painter, const QStringList& compound, bool blank) const;

    static const QStringList& persons();

private:
    QString text(int field) const;

    QStringList m_fields;
};
