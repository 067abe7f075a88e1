// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordsequence.h"

#include <QList>

// The verbs the Anki package's tests export and scripts/read-anki-package reads with an outside reader: accents, a
// meaning, an infinitive twice, a text HTML would take for a tag, and an empty record.
namespace AnkiFixture {

// Serves a list held in memory as a RecordSequence, so that an export can run without a verb file.
class Records : public RecordSequence {
public:
    // Taken by value and moved in, so the sequence owns its records and may be built from a
    // temporary.
    explicit Records(QList<VerbRecord> records) : m_records(std::move(records)) {}
    int count() const override { return int(m_records.size()); }
    // Numbers start at 1, so the record at index 0 is visited as 1. The first false from the
    // visitor ends the walk and is passed on; an empty list gives true without a call.
    bool visit(const VisitRecord& visit) const override
    {
        for (qsizetype k = 0; k < m_records.size(); ++k) {
            if (!visit(int(k) + 1, m_records.at(k)))
                return false;
        }
        return true;
    }

private:
    QList<VerbRecord> m_records;
};

// The principal texts fill the fields from 0 up, and a short list leaves the rest empty: {parlare,
// parlato} sets fields 0 and 1. The other forms name their field themselves.
inline VerbRecord verb(const QStringList& principal, const QList<std::pair<int, QString>>& forms)
{
    VerbRecord record;
    for (int k = 0; k < principal.size(); ++k)
        record.storeField(k, principal.at(k));
    for (const auto& [field, text] : forms)
        record.storeField(field, text);
    return record;
}

// Tests rely on the order and the number of forms: the records give 6, 3, 0, 1 and 1 notes. The
// first has seven forms filled, but slot 0 of the imperative holds the meaning and makes no note.
inline QList<VerbRecord> verbs()
{
    using T = VerbRecord::Tense;
    const auto f = [](T tense, int slot) { return VerbRecord::formField(tense, slot); };
    return {
        verb({QStringLiteral("parlare"), QStringLiteral("parlato"), QStringLiteral("parlante"), QStringLiteral("avere"),
              QStringLiteral("parlando")},
             {{f(T::IndicativePresent, 0), QStringLiteral("parlo")},
              {f(T::IndicativePresent, 1), QStringLiteral("parli")},
              {f(T::IndicativePresent, 2), QStringLiteral("parla")},
              {f(T::IndicativeFuture, 2), QStringLiteral("parlerà")},
              {f(T::RemotePast, 2), QStringLiteral("parlò")},
              {f(T::Imperative, 0), QStringLiteral("話す")},
              {f(T::Imperative, 1), QStringLiteral("parla")}}),
        verb({QStringLiteral("essere"), QStringLiteral("stato"), QStringLiteral("essente"), QStringLiteral("essere"),
              QStringLiteral("essendo")},
             {{f(T::IndicativePresent, 2), QStringLiteral("è")},
              {f(T::IndicativeFuture, 0), QStringLiteral("sarò")},
              {f(T::SubjunctiveImperfect, 5), QStringLiteral("fossero")}}),
        VerbRecord(),
        verb({QStringLiteral("parlare"), QStringLiteral("parlato")},
             {{f(T::IndicativePresent, 3), QStringLiteral("parliamo")}}),
        verb({QStringLiteral("a<b>&c")}, {{f(T::ConditionalPresent, 0), QStringLiteral("\"x\" & <y>")}}),
    };
}

} // namespace AnkiFixture
