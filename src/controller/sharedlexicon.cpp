// SPDX-License-Identifier: GPL-2.0-or-later
#include "sharedlexicon.h"

#include "compoundtenses.h"
#include "conjugation.h"
#include "fieldheadings.h"
#include "lexicon.h"

#include <QTimer>

// Holds one lexicon with the conjugation built on it, and answers questions about verb forms and
// compound tenses through them. While the lexicon is being made, whenReady queues callbacks, watch
// passes the progress on, and answerWaiting runs the queue once it is ready. useLexicon can put
// another lexicon in place, and callbacks still queued then wait for the new one.
SharedLexicon::SharedLexicon(QObject* parent) : QObject(parent)
{
    useLexicon(std::make_unique<Lexicon>());
}

SharedLexicon::~SharedLexicon() = default;

void SharedLexicon::useLexicon(std::unique_ptr<Lexicon> lexicon)
{
    // Taken before the move below: the conjugation owns the lexicon from then on, so this pointer
    // lasts only as long as that conjugation.
    m_lexicon = lexicon.get();
    m_conjugation = std::make_unique<Conjugation>(std::move(lexicon));
    m_toldMissing = false;
    m_done = 0;
    m_total = 0;
    watch();
    // Callbacks queued under the former lexicon need the new one started; if it is ready at once,
    // they are answered from the event loop, after this call has returned.
    if (!m_waiting.empty()) {
        prepare();
        if (isReady())
            QTimer::singleShot(0, this, &SharedLexicon::answerWaiting);
    }
}

void SharedLexicon::watch()
{
    // Remembered so that an answer scheduled for a lexicon since replaced does nothing.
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
    // When the lexicon is ready, the callback runs before whenReady returns.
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
    // The queue is emptied before any callback runs, so one that calls whenReady again does not
    // alter the list being walked, and a second scheduled answer finds nothing and emits no second
    // ready.
    answered.swap(m_waiting);
    if (answered.empty())
        return;
    emit ready();
    for (const Waiting& w : answered) {
        if (w.context)
            w.then();
    }
}

// True at most once for each lexicon put in place, as useLexicon clears the flag.
bool SharedLexicon::takeMissingNotice()
{
    if (m_toldMissing || isAvailable())
        return false;
    m_toldMissing = true;
    return true;
}

QList<SharedLexicon::Place> SharedLexicon::recognise(const QString& form) const
{
    return m_conjugation->recognise(form);
}

static_assert(SharedLexicon::CompoundTenseCount == CompoundTenses::TenseCount &&
              SharedLexicon::CompoundInfinitive == CompoundTenses::TenseCount * CompoundTenses::SlotCount);

QList<SharedLexicon::Place> SharedLexicon::recogniseCompound(const QString& form) const
{
    QList<Place> places;
    const int participle = FieldLayout::index(FieldLayout::Field::PastParticiple);
    // Slots count from 0 and are shown from 1, so slot 2 puts a 3 after the tense's name.
    for (const Conjugation::CompoundPlace& place : m_conjugation->recogniseCompound(form))
        places.append({place.infinitive, participle, false,
                       QStringLiteral("%1 %2").arg(FieldHeadings::compoundTense(place.tense)).arg(place.slot + 1)});
    return places;
}

QList<SharedLexicon::CompoundPlace> SharedLexicon::compoundTenses(const QString& infinitive, const QString& auxiliary,
                                                                  const QString& participle) const
{
    const auto table = CompoundTenses::assemble(infinitive, auxiliary, participle, m_conjugation->auxiliaryForms());
    if (!table)
        return {};
    // The order is fixed: the finite forms, then the infinitive, then the gerund last.
    QList<CompoundPlace> places;
    for (const CompoundTenses::Form& form : table->finite)
        places.append({form.shown, form.accepted});
    places.append({table->infinitive.shown, table->infinitive.accepted});
    places.append({table->gerund.shown, table->gerund.accepted});
    return places;
}

bool SharedLexicon::namesAuxiliary(const QString& infinitive, const QString& auxiliary)
{
    // A reflexive infinitive is enough by itself, whatever the auxiliary's text holds.
    return CompoundTenses::isReflexive(infinitive) || !CompoundTenses::auxiliariesNamed(auxiliary).isEmpty();
}
