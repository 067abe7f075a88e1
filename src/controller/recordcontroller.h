// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "datafile.h"
#include "filerecords.h"
#include "recordsearch.h"
#include "tablesurface.h"
#include "verbrecord.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class CardSurface;
class MessageBoxes;
class QIODevice;
class StatusBarSurface;

// The shared state of the program and the operations that move records between file, card, table and status bar.
class RecordController {
public:
    static inline const QString DataFileName = QStringLiteral("morvane.dat");
    // What the new-entry row shows in its first principal column.
    static QString newEntry();

    RecordController(CardSurface& card, TableSurface& table, StatusBarSurface& statusBar, MessageBoxes& messages);

    // Called by ShutDown once the file is closed; the program's end.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }
    // Called after each save of the card's record, with the record as the file now holds it.
    void setSavedHandler(std::function<void(int number, const VerbRecord& record)> saved)
    {
        m_saved = std::move(saved);
    }

    // False when the data file cannot be opened; the message has been shown and the program must end.
    bool StartUp();
    // False when the read failed: the message has been shown, and the card, CurrentRecord and WorkRecord are as
    // they were; the command that asked for the record stops there.
    bool LoadCurrentRecord();
    // False when the write failed; the message has been shown, the card and grid are as they were.
    bool SaveCurrentRecord();
    // False at the record limit; the message has been shown and nothing changed.
    bool AddNewRecord();
    void UndoCard();
    void ShowRecordNumber();
    void ShutDown();
    // After ShutDown: false when a failed save or import could not be undone even at the end; the journal undoes it
    // at the next start, and fileErrorString() says why.
    bool endedSettled() const { return m_endedSettled; }
    // Ends a start that a signal cut short: closes the file, and removes it when the start created it empty.
    void abandonStartUp() { m_file.abandon(); }

    qint16 recordCount() const { return RecordCount; }
    qint16 currentRecord() const { return CurrentRecord; }
    const VerbRecord& workRecord() const { return WorkRecord; }
    const VerbRecord& undoRecord() const { return UndoRecord; }

    // The card's buttons |<<, <, >, >>|: the card is saved, the move shows its record, then ShowRecordNumber.
    enum class Move { First, Previous, Next, Last };
    // False when the command stopped before ShowRecordNumber: a failed save or read (its message shown), or No to
    // a new record past the last one.
    bool moveCard(Move move);
    // 元に戻す: the record as last read, its number shown again; nothing is saved.
    void undoCard();
    // 閉じる: the card saved and put away as an icon, the table shown. False when the save failed.
    bool closeCard();
    // 活用形表示: once the card's edits are settled, the current record as the file holds it, in front.
    bool showCard();
    // 活用形登録: the card saved, then a new, empty record in front, with the infinitive typed in when one is given.
    // False when the save failed or the record limit was reached.
    bool addRecord(const QString& infinitive = QString());
    // 終了: the card saved, then ShutDown. False, and the program goes on, when the save failed.
    bool exitProgram();
    // 保存: the card saved, and it stays; the status bar says so. False when the save failed (its message shown).
    bool saveCard();
    // 活用形を削除: once the user said Yes, the card's record leaves the file and every later one moves up by one;
    // the card shows the record that took its place, or the one before at the end. False when nothing was removed
    // (No, or a failed write with its message shown: the file is as it was).
    bool deleteRecord();
    // Told the number of each record removed, after the file, the table and the count lost it; records after it
    // are numbered one less from then on.
    void addRemovalHook(std::function<void(int number)> hook) { m_removalHooks.push_back(std::move(hook)); }
    // Record number on the card as the file holds it; nothing is asked, saved or shown in the status bar.
    bool loadRecord(int number);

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
    // A stored record as the file holds it; spaces where it holds none or the read failed.
    VerbRecord storedRecord(int number) const { return m_file.readRecord(number); }
    // The record count that the file's present length gives.
    qint16 fileRecordCount() const;
    // The stored records as the file holds them, read in large blocks through the open file; visit returns false
    // to stop. False when it was stopped or a read failed (fileErrorString() says why).
    bool visitStoredRecords(const std::function<bool(int number, const VerbRecord& record)>& visit) const;
    // One stored record as the file holds it, whatever the card shows; false when the read failed.
    bool readStoredRecord(int number, VerbRecord& record) const;
    // The stored records' bytes from number first on, 1060 bytes each as the file holds them, read in large
    // blocks; visit returns false to stop. False when it was stopped or a read failed.
    bool visitStoredRecordBytes(int first, const std::function<bool(int number, const char* bytes)>& visit) const;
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

    // The stored records as an exporter reads them, through the open file in large blocks; a new record not saved
    // yet is none of them.
    FileRecords storedRecords() const { return FileRecords(m_file, fileRecordCount()); }
    // The number the first record appended after every byte of the file gets, a partial last slot included.
    int firstNumberAfterFile() const;
    // Whole records (a multiple of the record length) appended from number first on, all or none; then the table,
    // the scroll bar and the record label follow and the card shows the first of them. progress gets the records
    // written so far and returns false to stop. False when a write failed (its message shown) or progress stopped
    // it; either leaves the file and the windows as they were.
    bool appendRecords(int first, const QByteArray& records, const std::function<bool(int written)>& progress);
    // An import that writes over stored records: each row's fields that hold more than spaces (1060 bytes, as the
    // data file stores a record) go over the stored record it names, and the appended records (as appendRecords)
    // follow, all in one replacement of the file, so all or none. The table, the search and the practice follow,
    // and the card shows the first record appended, else the first written over. progress gets the rows written
    // so far and returns false to stop. False when a read or a write failed (its message shown) or progress
    // stopped it; written then says how many of rows the file took: all or none, except for a file that cannot be
    // replaced (a second name, an access list), which takes them one record at a time.
    struct Overwrite {
        int number = 0;
        const char* bytes = nullptr;
    };
    bool importOverwriting(const std::vector<Overwrite>& rows, int first, const QByteArray& appended,
                           const std::function<bool(int written)>& progress, int& written);

private:
    // importOverwriting's rows one record at a time, then the appended records, for a file that cannot be replaced.
    bool overwriteRecords(const std::vector<Overwrite>& rows, int first, const QByteArray& appended,
                          const std::function<bool(int written)>& progress, int& written);
    // The table, the search and the practice after records were written over.
    void showOverwritten(int number, const StoredRecord& stored);
    // The table, the scroll bar and the record label after count records were appended from number first on.
    void showAppended(int first, int count);
    // The card's record, when it is the last one and the file does not hold it, leaves the table and the count.
    void forgetUnstoredCard();
    void ClearCard();
    void CardToRecord();
    void RecordToCard();

    // SaveCurrentRecord without its message: false when the write failed.
    bool writeCard();
    // The message for the data file's last failure.
    QString fileFailureMessage() const;
    // A record's grid row, number and principal parts, once the file holds it.
    void showInTable(int number, const std::array<QString, VerbRecord::PrincipalCount>& principals);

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
    qint16 RecordCount = 0;
    qint16 CurrentRecord = 0;
    VerbRecord WorkRecord = VerbRecord::filledWith(QChar(0));
    VerbRecord UndoRecord = VerbRecord::filledWith(QChar(0));
    // The record the card holds, 0 before the first; a failed read leaves CurrentRecord on it.
    qint16 m_cardRecord = 0;
    // Why the card's stored record could not be read, and whether the last save was refused for it.
    QString m_readError;
    bool m_refusedUnread = false;
    std::function<void()> m_quit;
    std::function<void(int number, const VerbRecord& record)> m_saved;
    bool m_endedSettled = true;
    std::vector<std::function<void(int)>> m_removalHooks;
    RecordSearch m_search{[this](const RecordSearch::Visit& visit) { return visitStoredRecords(visit); },
                          [this] { return int(fileRecordCount()); }};
};
