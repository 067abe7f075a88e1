// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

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
    // A place a text can have in a verb's table: the verb's infinitive and the card's field.
    struct Place {
        QString infinitive;
        int field = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };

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

    // Every place of every verb the lexicon knows that the text is, letter case and surrounding spaces aside.
    QList<Place> recognise(const QString& form) const;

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
