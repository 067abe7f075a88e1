// SPDX-License-Identifier: GPL-2.0-or-later
#include "sharedlexicon.h"

#include "conjugation.h"
#include "lexicon.h"

SharedLexicon::SharedLexicon(QObject* parent) : QObject(parent), m_conjugation(std::make_unique<Conjugation>()) {}

SharedLexicon::~SharedLexicon() = default;

void SharedLexicon::useLexicon(std::unique_ptr<Lexicon> lexicon)
{
    m_conjugation = std::make_unique<Conjugation>(std::move(lexicon));
    m_toldMissing = false;
}

void SharedLexicon::prepare() const
{
    m_conjugation->prepare();
}

bool SharedLexicon::isAvailable() const
{
    return m_conjugation->isLexiconAvailable();
}

bool SharedLexicon::takeMissingNotice()
{
    if (m_toldMissing || isAvailable())
        return false;
    m_toldMissing = true;
    return true;
}

QList<SharedLexicon::Place> SharedLexicon::recognise(const QString& form) const
{
    QList<Place> places;
    for (const Conjugation::Place& place : m_conjugation->recognise(form))
        places.append({place.infinitive, place.field, place.byRules});
    return places;
}
