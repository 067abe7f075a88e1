// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbplace.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class Conjugation;
class Lexicon;

// The program's one Italian lexicon, some 20 MB once read: the card's fill and check, the search's rows of verb
// forms and the practice all ask this object, which the frame owns for the whole run.
class SharedLexicon : public QObject {
    Q_OBJECT

public:
    using Place = VerbPlace;

    // One place of a verb's compound tenses: the text shown ("sono andato/a") and every whole form right there
    // ("sono andato", "sono andata"; both auxiliaries' where the card gives both).
    struct CompoundPlace {
        QString shown;
        QStringList accepted;
        friend bool operator==(const CompoundPlace&, const CompoundPlace&) = default;
    };
    // The seven compound tenses (FieldHeadings::compoundTense) of six slots each, then the perfect infinitive and
    // the perfect gerund.
    static constexpr int CompoundTenseCount = 7;
    static constexpr int CompoundPlaceCount = CompoundTenseCount * 6 + 2;
    static constexpr int CompoundInfinitive = CompoundTenseCount * 6;
    static constexpr int CompoundGerund = CompoundInfinitive + 1;
    static constexpr int compoundPlace(int tense, int slot) { return tense * 6 + slot; }

    explicit SharedLexicon(QObject* parent = nullptr);
    ~SharedLexicon() override;

    // Another lexicon in place of Apertium's (a missing one, in the tests); the user is told afresh if it is missing.
    // Whatever waited for the last one waits for this one.
    void useLexicon(std::unique_ptr<Lexicon> lexicon);

    // The forms and their check; the lexicon is read on the first question that needs it.
    const Conjugation& conjugation() const { return *m_conjugation; }
    // Starts reading in the background when a question is likely to come (the user types an infinitive).
    void prepare() const;
    // Whether Apertium's lexicon could be read, waiting for the table's making; false means the rules answer alone.
    bool isAvailable() const;
    // Whether a question is answered at once: the table is open, or known to be missing. False while it is made,
    // which can take minutes on a slow machine.
    bool isReady() const;
    // Runs then once the lexicon is ready: at once when it is, else from the event loop when the table's making
    // ends, whichever way; meanwhile waiting() tells how far it is. Nothing runs once context is gone.
    void whenReady(QObject* context, std::function<void()> then);
    // True for the first caller that finds the lexicon missing, so that the user is told once.
    bool takeMissingNotice();

    // Every place of every verb the program can fill that the text is, letter case and surrounding spaces aside.
    QList<Place> recognise(const QString& form) const;
    // A compound form typed whole ("sono andato", "mi sono pentita"): each verb, compound tense and person it can
    // be, at its verb's participle field.
    QList<Place> recogniseCompound(const QString& form) const;

    // A card's compound tenses, CompoundPlaceCount places, from its infinitive, past participle and auxiliary as
    // it holds them and the auxiliary's own forms in the lexicon; none when the participle is empty or the
    // auxiliary names neither avere nor essere (a reflexive infinitive takes essere whatever it says).
    QList<CompoundPlace> compoundTenses(const QString& infinitive, const QString& auxiliary,
                                        const QString& participle) const;
    // Whether an auxiliary field names avere, essere or both.
    static bool namesAuxiliary(const QString& infinitive, const QString& auxiliary);

signals:
    // Something waits for the table: verbs looked up so far and in all (0 of 0 before the lookups start).
    void waiting(int done, int total);
    // The making has ended; what waited runs right after.
    void ready();

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> then;
    };

    void watch();
    void answerWaiting();

    // The one in m_conjugation.
    Lexicon* m_lexicon = nullptr;
    std::unique_ptr<Conjugation> m_conjugation;
    bool m_toldMissing = false;
    std::vector<Waiting> m_waiting;
    int m_done = 0;
    int m_total = 0;
};
