// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordsearch.h"
#include "storedrecord.h"
#include "verbrecord.h"

#include <array>

class CardSurface;
class VerbCollection;

// What the card holds: the one number of the record shown (CurrentRecord), that record as the file holds it, last
// read or saved, with the bytes it came from (WorkRecord), and the undo copy, the record as last read
// (UndoRecord). The card's texts are the user's edits over them.
class CardSession {
public:
    enum class Holds {
        // Nothing read yet, a read that failed at the start, or a record just removed.
        Nothing,
        // A new record, not in the file until it is saved.
        New,
        // Record CurrentRecord as read or saved.
        Stored,
    };

    CardSession(VerbCollection& records, CardSurface& card) : m_records(records), m_card(card) {}

    qint16 currentRecord() const { return CurrentRecord; }
    Holds holds() const { return m_holds; }
    const VerbRecord& workRecord() const { return WorkRecord.record; }
    // The card's record with the file bytes it was read from (or saved as).
    const StoredRecord& storedRecord() const { return WorkRecord; }
    const VerbRecord& undoRecord() const { return m_undoIsWork ? WorkRecord.record : UndoRecord; }

    // CurrentRecord without the card changing: the number a read is about to fill in, or one whose read failed.
    void setCurrentRecord(int number) { CurrentRecord = qint16(number); }
    // Record number from the file into a record of the session's own, which showRead() puts on the card; false
    // when the read failed, with the card as it was.
    bool read(int number);
    // The record read last on the card: it becomes CurrentRecord, WorkRecord and UndoRecord.
    void showRead();
    // A new, empty record on the card as CurrentRecord; the undo copy is empty too.
    void begin(int number);
    // The card's record is gone from the file; the next one is read, never compared with it.
    void forget() { m_holds = Holds::Nothing; }

    enum class Saved { Done, Failed, Unread };
    // The card's texts, by the fixed-width store, written as CurrentRecord. Unread, with nothing written, for a
    // stored record whose read failed: what the card holds must not go over it.
    Saved save();
    // The card as last read; nothing is saved.
    void UndoCard();

    // Whether the card holds what the file does not: a text that, stored, differs from the record as the file
    // holds it, or on a record not stored yet anything but spaces.
    bool hasUnsavedEdits() const;
    // The card as a search sees it: CurrentRecord and the card's own texts.
    RecordSearch::Card searchCard() const;

private:
    void RecordToCard(const VerbRecord& record);
    void keepUndoApart();

    VerbCollection& m_records;
    CardSurface& m_card;
    qint16 CurrentRecord = 0;
    Holds m_holds = Holds::Nothing;
    // Nothing read: no field matches what a card shows.
    StoredRecord WorkRecord{0, VerbRecord::filledWith(QChar(0)), {}};
    VerbRecord UndoRecord = VerbRecord::filledWith(QChar(0));
    // UndoRecord is WorkRecord's text until WorkRecord changes without a read, so that the two share no strings:
    // the next read then decodes into the texts' own memory, in turn with the record read before it.
    bool m_undoIsWork = false;
    StoredRecord m_read;
    // The card's texts of m_read and of WorkRecord as read, which change places in turn as the records do.
    std::array<QString, VerbRecord::FieldCount> m_readTexts;
    std::array<QString, VerbRecord::FieldCount> m_shownTexts;
};
