#pragma once

#include <QString>

#include <array>

// One verb: 53 text fields of exactly 20 characters, in the order they have on disk and on the card.
struct VerbRecord {
    static constexpr int FieldCount = 53;
    static constexpr int PrincipalCount = 5;
    static constexpr int FormCount = 48;
    static constexpr int FieldLength = 20;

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

    QString& field(int index);
    const QString& field(int index) const;
    void storeField(int index, const QString& text) { field(index) = fixedWidth(text); }

    friend bool operator==(const VerbRecord& a, const VerbRecord& b);
};
