// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class Conjugation;
class Lexicon;

// The program's one Italian lexicon, some 20 MB once read: the card's fill and check, the search's rows of verb
// forms and the practice all ask this object, which the frame owns for the whole run.
class SharedLexicon : public QObject {
    Q_OBJECT

public:
    // A place a text can have in a verb's table: the verb's infinitive and the card's field; byRules when the rules
    // made the verb's forms, the lexicon knowing none of it.
    struct Place {
        QString infinitive;
        int field = 0;
        bool byRules = false;
        friend bool operator==(const Place&, const Place&) = default;
    };

    explicit SharedLexicon(QObject* parent = nullptr);
    ~SharedLexicon() override;

    // Another lexicon in place of Apertium's (a missing one, in the tests); the user is told afresh if it is missing.
    void useLexicon(std::unique_ptr<Lexicon> lexicon);

    // The forms and their check; the lexicon is read on the first question that needs it.
    const Conjugation& conjugation() const { return *m_conjugation; }
    // Starts reading in the background when a question is likely to come (the user types an infinitive).
    void prepare() const;
    // Whether Apertium's lexicon could be read; false means the rules answer alone.
    bool isAvailable() const;
    // True for the first caller that finds the lexicon missing, so that the user is told once.
    bool takeMissingNotice();

    // Every place of every verb the program can fill that the text is, letter case and surrounding spaces aside.
    QList<Place> recognise(const QString& form) const;

private:
    std::unique_ptr<Conjugation> m_conjugation;
    bool m_toldMissing = false;
};
