// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardsession.h"
#include "recordsearch.h"
#include "verbcollection.h"
#include "verbrecord.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CardSurface;
class MessageBoxes;
class StatusBarSurface;
class TableSurface;

// The operations that move records between the collection, the card, the table and the status bar, and the
// program's start and end. The card's record is the card session's; the table and the status bar follow the
// collection's changes.
class RecordController : public QObject {
    Q_OBJECT

public:
    static inline const QString DataFileName = QStringLiteral("morvane.dat");
    // What the new-entry row shows in its first principal column.
    static QString newEntry();
    static QString numberColumnText(int number) { return QLatin1Char(' ') + QString::number(number); }

    RecordController(VerbCollection& records, CardSurface& card, TableSurface& table, StatusBarSurface& statusBar,
                     MessageBoxes& messages, QObject* parent = nullptr);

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
    // 元に戻す: the record as last read, its number shown again; nothing is saved.
    void UndoCard();
    void ShowRecordNumber();
    void ShutDown();
    // After ShutDown: false when a failed save or import could not be undone even at the end; the journal undoes it
    // at the next start, and the collection's errorString() says why.
    bool endedSettled() const { return m_endedSettled; }

    qint16 recordCount() const { return RecordCount; }
    qint16 currentRecord() const { return m_session.currentRecord(); }
    const VerbRecord& workRecord() const { return m_session.workRecord(); }
    const StoredRecord& storedRecord() const { return m_session.storedRecord(); }
    const VerbRecord& undoRecord() const { return m_session.undoRecord(); }

    // The card's buttons |<<, <, >, >>|: the card is saved, the move shows its record, then ShowRecordNumber.
    enum class Move { First, Previous, Next, Last };
    // False when the command stopped before ShowRecordNumber: a failed save or read (its message shown), or No to
    // a new record past the last one.
    bool moveCard(Move move);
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
    // 削除を元に戻す: the card saved, then the last verb deleted in this run is back at its number, the later ones
    // moved down again, and on the card. False when there is none, the save failed or the file could not take it
    // back (its message shown).
    bool undoDelete();
    bool canUndoDelete() const { return bool(m_deleted); }
    // Record number on the card as the file holds it; nothing is asked, saved or shown in the status bar.
    bool loadRecord(int number);

    // Whether the card holds what the file does not (CardSession::hasUnsavedEdits).
    bool hasUnsavedEdits() const { return m_session.hasUnsavedEdits(); }
    // Before a command that would drop the card's edits: true when it may go on (no edits; saved on Yes; No),
    // false on Cancel or when the save failed (its message has been shown).
    bool askToSaveEdits();
    // An end with nobody to ask (logout, SIGTERM): the edits are saved without any message box. False when the
    // write failed; the file is then as it was.
    bool saveEditsUnattended();

    // The record scroll bar's change handling: label, CurrentRecord, LoadCurrentRecord; nothing is saved. False
    // when the read failed; the label is back on the record shown, the scroll bar is the caller's to put back.
    bool showScrolledRecord(int value);

    // The windows' loads, run inside their first use.
    void loadCard();
    void loadTable();
    // The rows the table reads at its load, more than any screen shows; it reads the others as it shows them.
    static constexpr int FirstTableRows = 256;
    // A table row activated: a stored record is shown on the card, once the user has said what becomes of the
    // card's edits; past the stored records the user is offered a new one. False when nothing was opened.
    bool openRecord(int number);

    // The card as a search sees it: the current record's number and the card's own texts.
    RecordSearch::Card searchCard() const { return m_session.searchCard(); }

    // Whole records (a multiple of the record length) appended from number first on, all or none; then the table,
    // the scroll bar and the record label follow and the card shows the first of them. progress gets the records
    // written so far and returns false to stop. False when a write failed (its message shown) or progress stopped
    // it; either leaves the file and the windows as they were.
    bool appendRecords(int first, const QByteArray& records, const std::function<bool(int written)>& progress);
    // An import that writes over stored records (VerbCollection::overwriteRecords), then the card shows the first
    // record appended, else the first written over. False when a read or a write failed (its message shown) or
    // progress stopped it; written then says how many of rows the file took.
    bool importOverwriting(const std::vector<VerbCollection::Overwrite>& rows, int first, const QByteArray& appended,
                           const std::function<bool(int written)>& progress, int& written);

signals:
    // Whether 削除を元に戻す has a verb to bring back.
    void deleteUndoable(bool undoable);

private slots:
    // A record's grid row, number and principal parts, once the file holds it.
    void showInTable(int number, const VerbRecord& record);
    // The table and the scroll bar after count records were appended from number first on.
    void showAppended(int first, int count);
    // The table and the scroll bar after a record left the file.
    void showRemoved(int number);
    // The table and the scroll bar after a record came back.
    void showRestored(int number, const VerbRecord& record);

private:
    // Record number read onto the card, where it becomes CurrentRecord. False when the read failed (its message
    // shown): CurrentRecord stays on the record the card holds, or becomes number when it holds none.
    bool readOntoCard(int number);
    // The card's record, when it is the last one and the file does not hold it, leaves the table and the count.
    void forgetUnstoredCard();
    // SaveCurrentRecord without its message: false when the write failed.
    bool writeCard();
    // The principal parts of the table's rows read as they are shown; a read that fails gives blanks and its
    // message once the grid has painted.
    PrincipalRows readTableRows(int from, int count);

    VerbCollection& m_records;
    CardSurface& m_card;
    TableSurface& m_table;
    StatusBarSurface& m_statusBar;
    MessageBoxes& m_messages;
    CardSession m_session;
    // The records the table and the scroll bar count, a new record on the card not saved yet included.
    qint16 RecordCount = 0;
    // Why the card's stored record could not be read, and whether the last save was refused for it.
    QString m_readError;
    bool m_refusedUnread = false;
    // The last verb deleted: its number and its bytes, for its undo.
    struct Deleted {
        int number = 0;
        QByteArray bytes;
        QString infinitive;
    };
    std::optional<Deleted> m_deleted;
    std::function<void()> m_quit;
    bool m_endedSettled = true;
};
