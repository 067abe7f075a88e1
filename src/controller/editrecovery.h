// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recoveryfile.h"

#include <QObject>
#include <QString>
#include <QTimer>

class CardSurface;
class RecordController;
class VerbCollection;

// Keeps the card's unsaved edits in the recovery file beside the data file, so that a crash costs no typed text,
// and offers them back at the next start. The file follows the card within Interval of any change: it holds the
// card's texts while they differ from the record as stored and nothing otherwise (after a save, at once; after
// 元に戻す or a move), and a clean end removes it.
class EditRecovery : public QObject {
    Q_OBJECT

public:
    static constexpr int Interval = 500;

    EditRecovery(RecordController& controller, VerbCollection& records, CardSurface& card, QObject* parent = nullptr);

    // At the start, with the data file open: opens the recovery file beside it. True when it holds edits that
    // differ from their record as stored, which question() offers back; anything else it held is forgotten.
    bool open();
    static QString question();
    // The answer to question(): true shows the card with the edits, not saved; false forgets them.
    void answer(bool restore);
    // From now on the file follows the card.
    void watch();
    // Writes or empties the file after the card now.
    void keep();
    // A clean end removes the file; any other end leaves it as it is for the next start.
    void end(bool clean);

private:
    bool differsFromStored(const RecoveryFile::Edits& edits) const;
    // The record's bytes as the file holds them; spaces for a record not stored.
    QByteArray storedBytes(int number) const;

    RecordController& m_controller;
    VerbCollection& m_records;
    CardSurface& m_card;
    RecoveryFile m_file;
    QTimer m_timer;
    // Whether the file may hold anything, and what the last write that worked put in it.
    bool m_holds = false;
    std::optional<RecoveryFile::Edits> m_written;
};
