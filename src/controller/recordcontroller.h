// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "datafile.h"
#include "recordsearch.h"
#include "verbrecord.h"

#include <QString>

#include <array>
#include <functional>

class CardSurface;
class MessageBoxes;
class StatusBarSurface;
class TableSurface;

// The shared state of the program and the operations that move records between file, card, table and status bar.
class RecordController {
public:
    static inline const QString DataFileName = QStringLiteral("morvane.dat");
    static constexpr int TableColumns = 1 + VerbRecord::PrincipalCount;
    static const std::array<QString, TableColumns> TableHeadings;
    static inline const QString NewEntry = QStringLiteral("[新規登録]");

    RecordController(CardSurface& card, TableSurface& table, StatusBarSurface& statusBar, MessageBoxes& messages);

    // Called by ShutDown once the file is closed; the program's end.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    // False when the data file cannot be opened; the message has been shown and the program must end.
    bool StartUp();
    // False when the read failed: the message has been shown, and the card, CurrentRecord and WorkRecord are as
    // they were; the command that asked for the record stops there.
    bool LoadCurrentRecord();
    // False when the write failed; the message has been shown, the card and grid are as they were.
    bool SaveCurrentRecord();
    // False at the record limit; the message has been shown and nothing changed.
    bool AddNewRecord();
    void ClearCard();
    void CardToRecord();
    void RecordToCard();
    void UndoCard();
    void ShowRecordNumber();
    void ShutDown();
    // After ShutDown: false when a failed save or import could not be undone even at the end; the journal undoes it
    // at the next start, and fileErrorString() says why.
    bool endedSettled() const { return m_endedSettled; }
    // Ends a start that a signal cut short: closes the file, and removes it when the start created it empty.
    void abandonStartUp() { m_file.abandon(); }

    // Whether the card holds what the file does not: a text that, stored, differs from the record as the file
    // holds it, or on a record not stored yet anything but spaces.
    bool hasUnsavedEdits() const;
    // Before a command that would drop the card's edits: true when it may go on (no edits; saved on Yes; No),
    // false on Cancel or when the save failed (its message has been shown).
    bool askToSaveEdits();
    // An end with nobody to ask (logout, SIGTERM): the edits are saved without any message box. False when the
    // write failed; the file is then as it was.
    bool saveEditsUnattended();
    // The data file as it was opened, in full.
    QString dataFilePath() const { return m_dataFilePath; }
    // The system's reason for the last failed file operation.
    QString fileErrorString() const { return m_file.errorString(); }

    // The record scroll bar's change handling: label, CurrentRecord, LoadCurrentRecord; nothing is saved. False
    // when the read failed; the label is back on the record shown, the scroll bar is the caller's to put back.
    bool showScrolledRecord(int value);

    // The windows' loads, run inside their first use.
    void loadCard();
    void loadTable();
    // A table row activated: a stored record is shown on the card, once the user has said what becomes of the
    // card's edits; past the stored records the user is offered a new one. False when nothing was opened.
    bool openRecord(int number);

    // Whether a record number lies within the stored records, on the file's present length.
    bool isStoredRecord(int number) const;
    // The record count that the file's present length gives.
    qint16 fileRecordCount() const;
    // The stored records as the file holds them, read in large blocks through the open file; visit returns false
    // to stop. False when it was stopped or a read failed (fileErrorString() says why).
    bool visitStoredRecords(const std::function<bool(int number, const VerbRecord& record)>& visit) const;
    bool isOpen() const { return m_file.isOpen(); }
    // The search over the stored records and the card; nothing of it is read before the first search.
    RecordSearch& search() { return m_search; }
    // The card as a search sees it: the current record's number and the card's own texts.
    RecordSearch::Card searchCard() const;

    // The surfaces, for a window that acts on another one, and the one route to the message boxes.
    CardSurface& card() { return m_card; }
    TableSurface& table() { return m_table; }
    StatusBarSurface& statusBar() { return m_statusBar; }
    MessageBoxes& messages() { return m_messages; }

    static QString numberColumnText(int number) { return QLatin1Char(' ') + QString::number(number); }

    qint16 RecordCount = 0;
    qint16 CurrentRecord = 0;
    VerbRecord WorkRecord = VerbRecord::filledWith(QChar(0));
    VerbRecord UndoRecord = VerbRecord::filledWith(QChar(0));

private:
    // The CSV export and import work on the open file in large blocks.
    friend class CsvTransfer;

    // SaveCurrentRecord without its message: false when the write failed.
    bool writeCard();
    // The message for the data file's last failure.
    QString fileFailureMessage() const;

    CardSurface& m_card;
    TableSurface& m_table;
    StatusBarSurface& m_statusBar;
    MessageBoxes& m_messages;
    DataFile m_file;
    QString m_dataFilePath;
    // The card's record as the file holds it, last read or saved: UndoRecord stays the one last read.
    VerbRecord m_asStored = VerbRecord::filledWith(QChar(0));
    // The bytes of the card's record as read or saved, so that fields left alone go back byte for byte; its number
    // is 0 until a read succeeded.
    StoredRecord m_stored;
    // The record the card holds, 0 before the first; a failed read leaves CurrentRecord on it.
    qint16 m_cardRecord = 0;
    // Why the card's stored record could not be read, and whether the last save was refused for it.
    QString m_readError;
    bool m_refusedUnread = false;
    std::function<void()> m_quit;
    bool m_endedSettled = true;
    RecordSearch m_search{[this](const RecordSearch::Visit& visit) { return visitStoredRecords(visit); },
                          [this] { return int(fileRecordCount()); }};
};
