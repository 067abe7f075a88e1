// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>

class CardSurface;
class MessageBoxes;
class SharedLexicon;
class StatusBarSurface;

// The insert menu's two commands on the card: its empty fields filled from Apertium's lexicon (else the rules),
// and the fields the user filled compared with it.
class CardConjugation : public QObject {
    Q_OBJECT

public:
    CardConjugation(CardSurface& card, StatusBarSurface& statusBar, MessageBoxes& messages, SharedLexicon& lexicon,
                    QObject* parent = nullptr);

    // Fields 1, 2 and 4 to 52 that are empty or all spaces get the expected form, and the auxiliary essere where
    // it is empty and the infinitive reflexive; nothing is saved. While the lexicon's table is being made, this
    // waits for it on the event loop and then fills the card as it is then.
    void fillCard();
    // Each filled field 1, 2 and 4 to 52 that differs from the expected form is marked with it; nothing changes.
    // Waits for the table as fillCard does.
    void checkCard();

    // The lexicon takes tens of milliseconds to read: this starts the reading in the background when a command is
    // likely to come, such as when the user types an infinitive.
    void prepare();

private:
    void fillNow();
    void checkNow();

    CardSurface& m_card;
    StatusBarSurface& m_statusBar;
    MessageBoxes& m_messages;
    SharedLexicon& m_lexicon;
};
