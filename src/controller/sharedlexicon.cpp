// SPDX-License-Identifier: GPL-2.0-or-later
#include "sharedlexicon.h"

#include "conjugation.h"
#include "lexicon.h"

#include <QTimer>

SharedLexicon::SharedLexicon(QObject* parent) : QObject(parent)
{
    useLexicon(std::make_unique<Lexicon>());
}

SharedLexicon::~SharedLexicon() = default;

void SharedLexicon::useLexicon(std::unique_ptr<Lexicon> lexicon)
{
    m_lexicon = lexicon.get();
    m_conjugation = std::make_unique<Conjugation>(std::move(lexicon));
    m_toldMissing = false;
    m_done = 0;
    m_total = 0;
    watch();
    if (!m_waiting.empty()) {
        prepare();
        if (isReady())
            QTimer::singleShot(0, this, &SharedLexicon::answerWaiting);
    }
}

void SharedLexicon::watch()
{
    const Lexicon* const watched = m_lexicon;
    m_lexicon->watchMaking(
        [this](int done, int total) {
            m_done = done;
            m_total = total;
            if (!m_waiting.empty())
                emit waiting(done, total);
        },
        // Not inside the maker's own signal: what waited may show a message box, or put another lexicon in place.
        [this, watched] {
            QTimer::singleShot(0, this, [this, watched] {
                if (watched == m_lexicon)
                    answerWaiting();
            });
        });
}

void SharedLexicon::prepare() const
{
    m_conjugation->prepare();
}

bool SharedLexicon::isAvailable() const
{
    return m_conjugation->isLexiconAvailable();
}

bool SharedLexicon::isReady() const
{
    prepare();
    return !m_lexicon->isMaking();
}

void SharedLexicon::whenReady(QObject* context, std::function<void()> then)
{
    if (isReady()) {
        then();
        return;
    }
    m_waiting.push_back({context, std::move(then)});
    emit waiting(m_done, m_total);
}

void SharedLexicon::answerWaiting()
{
    if (!isReady())
        return;
    std::vector<Waiting> answered;
    answered.swap(m_waiting);
    if (answered.empty())
        return;
    emit ready();
    for (const Waiting& w : answered) {
        if (w.context)
            w.then();
    }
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
    for (const Lexicon::Analysis& analysis : m_conjugation->recognise(form))
        places.append({analysis.infinitive, analysis.field});
    return places;
}
