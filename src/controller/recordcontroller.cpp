// SPDX-License-Identifier: GPL-2.0-or-later
#include "recordcontroller.h"

#include "cardsurface.h"
#include "fieldcodec.h"
#include "fieldheadings.h"
#include "messageboxes.h"
#include "messages.h"
#include "statusbarsurface.h"
#include "tablesurface.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstring>

// The text of the row after the records, from which a new one is started. loadTable writes it to
// row 1 before the stored rows go in above it.
QString RecordController::newEntry()
{
    return QCoreApplication::translate("RecordController", "[新規登録]");
}

RecordController::RecordController(VerbCollection& records, CardSurface& card, TableSurface& table,
                                   StatusBarSurface& statusBar, MessageBoxes& messages, QObject* parent)
    : QObject(parent), m_records(records), m_card(card), m_table(table), m_statusBar(statusBar), m_messages(messages),
      m_session(records, card)
{
    connect(&m_records, &VerbCollection::saved, this, &RecordController::showInTable);
    connect(&m_records, &VerbCollection::overwritten, this, &RecordController::showInTable);
    connect(&m_records, &VerbCollection::appended, this, &RecordController::showAppended);
    connect(&m_records, &VerbCollection::removed, this, &RecordController::showRemoved);
    connect(&m_records, &VerbCollection::restored, this, &RecordController::showRestored);
}

bool RecordController::StartUp()
{
    if (!m_records.open(DataFileName)) {
        m_messages.inform(m_records.failureMessage());
        return false;
    }
    if (const QString notice = m_records.journalNotice(); !notice.isEmpty())
        m_messages.inform(notice);
    RecordCount = m_records.recordCount();
    m_statusBar.setScrollMaximum(RecordCount);

    if (RecordCount != 0) {
        m_statusBar.setRecordLabel(QStringLiteral("1"));
        m_session.setCurrentRecord(1);
        m_card.loadAndShow(WindowState::Minimized);
        m_table.loadAndShow(WindowState::Normal);
        return true;
    }

    m_messages.inform(Messages::noData());
    m_card.loadAndShow(WindowState::Normal);
    m_table.loadAndShow(WindowState::Minimized);
    AddNewRecord();
    return true;
}

bool RecordController::LoadCurrentRecord()
{
    return readOntoCard(m_session.currentRecord());
}

bool RecordController::readOntoCard(int number)
{
    if (!m_session.read(number)) {
        m_readError = m_records.errorString();
        m_messages.inform(m_records.failureMessage());
        if (m_session.holds() == CardSession::Holds::Nothing)
            m_session.setCurrentRecord(number);
        return false;
    }
    if (number != m_session.currentRecord())
        forgetUnstoredCard();
    m_session.showRead();
    return true;
}

bool RecordController::SaveCurrentRecord()
{
    // A new record that holds nothing is not written: it would be a blank row and a blank page.
    if (!m_records.isStored(m_session.currentRecord()) && !hasUnsavedEdits())
        return true;
    if (!writeCard()) {
        m_messages.inform(m_refusedUnread ? Messages::cannotRead().arg(DataFileName, m_readError)
                                          : m_records.failureMessage());
        return false;
    }
    return true;
}

bool RecordController::writeCard()
{
    // The grid shows the record only once the file holds it: the collection tells it.
    const CardSession::Saved saved = m_session.save();
    m_refusedUnread = saved == CardSession::Saved::Unread;
    return saved == CardSession::Saved::Done;
}

void RecordController::showInTable(int number, const VerbRecord& record)
{
    // Cell by cell, so that the grid's current cell ends on the last principal part.
    m_table.selectCell(number, 0);
    m_table.setCellText(numberColumnText(number));
    for (int f = 0; f < VerbRecord::PrincipalCount; ++f) {
        m_table.selectCell(number, f + 1);
        m_table.setCellText(record.field(f));
    }
}

void RecordController::forgetUnstoredCard()
{
    // Only the last record can be new; one in the middle is a hole that a later save made.
    const int number = m_session.currentRecord();
    if (m_session.holds() == CardSession::Holds::Nothing || number != RecordCount || m_records.isStored(number))
        return;
    m_table.removeRow(number);
    --RecordCount;
    m_session.forget();
    m_statusBar.setScrollMaximum(RecordCount);
}

bool RecordController::AddNewRecord()
{
    if (RecordCount >= DataFile::MaxRecords) {
        m_messages.inform(Messages::tooManyRecords());
        return false;
    }
    // A new card the file does not hold (nothing typed, or its edits dropped) gives its place to this one.
    forgetUnstoredCard();
    ++RecordCount;
    m_session.setCurrentRecord(RecordCount);
    m_statusBar.setScrollMaximum(RecordCount);
    m_statusBar.setScrollValue(RecordCount);
    m_statusBar.setRecordLabel(QString::number(RecordCount));
    m_table.insertRow(RecordCount, QString());
    m_session.begin(RecordCount);
    return true;
}

void RecordController::UndoCard()
{
    m_session.UndoCard();
    ShowRecordNumber();
}

void RecordController::ShowRecordNumber()
{
    const int number = m_session.currentRecord();
    m_statusBar.setRecordLabel(QString::number(number));
    m_statusBar.setScrollValue(number);
}

void RecordController::ShutDown()
{
    m_endedSettled = m_records.close();
    if (m_quit)
        m_quit();
}

// True means the caller may go on: there was nothing to save, the save worked, or the user chose
// No. After No the text is still on the card; it goes when the caller loads a record or starts a
// new one.
bool RecordController::askToSaveEdits()
{
    if (!hasUnsavedEdits())
        return true;
    switch (m_messages.askYesNoCancel(Messages::saveEdits())) {
    case MessageBoxes::Answer::Yes:
        return SaveCurrentRecord();
    case MessageBoxes::Answer::No:
        return true;
    case MessageBoxes::Answer::Cancel:
        break;
    }
    return false;
}

// Opens no message box, neither to ask nor to report a failure; the caller learns of a failure
// from the result alone.
bool RecordController::saveEditsUnattended()
{
    return !hasUnsavedEdits() || writeCard();
}

bool RecordController::showScrolledRecord(int value)
{
    m_statusBar.setRecordLabel(QString::number(value));
    if (readOntoCard(qBound(1, value, int(DataFile::MaxRecords))))
        return true;
    m_statusBar.setRecordLabel(QString::number(m_session.currentRecord()));
    return false;
}

void RecordController::loadCard()
{
    if (RecordCount > 0)
        readOntoCard(1);
}

void RecordController::loadTable()
{
    for (int c = 1; c < TableSurface::ColumnCount; ++c)
        m_table.setColumnWidthFor(c, m_session.workRecord().field(c - 1));
    for (int c = 0; c < TableSurface::ColumnCount; ++c) {
        m_table.selectCell(0, c);
        m_table.setCellText(FieldHeadings::tableHeading(c));
    }
    m_table.selectCell(1, 1);
    m_table.setCellText(newEntry());
    RecordCount = m_records.recordCount();
    // What the table's first screen shows is read now, so that a file that cannot be read says so at the start; the
    // rest only as it is scrolled into view.
    const int firstRows = qMin(int(RecordCount), FirstTableRows);
    PrincipalRows rows;
    // The rows stay, blank where they could not be read, so that the table has one per record.
    if (!m_records.readPrincipalRows(1, firstRows, rows))
        m_messages.inform(m_records.failureMessage());
    m_table.insertStoredRows(1, std::move(rows));
    if (RecordCount > firstRows)
        m_table.insertRowsToRead(firstRows + 1, RecordCount - firstRows,
                                 [this](int from, int count) { return readTableRows(from, count); });
    // The first verb, or on an empty file the new-entry row, is the row Enter opens first.
    m_table.selectCell(1, 1);
}

PrincipalRows RecordController::readTableRows(int from, int count)
{
    PrincipalRows rows;
    if (!m_records.readPrincipalRows(from, count, rows)) {
        // Asked while the grid paints: the message waits for the paint's end.
        QTimer::singleShot(0, this, [this, message = m_records.failureMessage()] { m_messages.inform(message); });
    }
    return rows;
}

bool RecordController::moveCard(Move move)
{
    // A failed save or read has shown its message; the card keeps what was typed, and its record number.
    if (!SaveCurrentRecord())
        return false;
    const int current = m_session.currentRecord();
    int number = current;
    switch (move) {
    case Move::First:
        number = 1;
        break;
    case Move::Previous:
        if (current > 1) {
            number = current - 1;
        } else {
            m_messages.inform(Messages::firstRecord());
            number = 1;
        }
        break;
    case Move::Next:
        // Past 32767 nothing is stored, and AddNewRecord refuses the number.
        if (!m_records.isStored(current + 1)) {
            if (!m_messages.ask(Messages::addTable()) || !AddNewRecord())
                return false;
            // The new, empty card is the one to fill in: in front, whichever window was.
            m_card.activate();
            ShowRecordNumber();
            return true;
        }
        number = current + 1;
        break;
    case Move::Last:
        number = RecordCount;
        break;
    }
    if (!readOntoCard(number))
        return false;
    ShowRecordNumber();
    return true;
}

// The windows change places only after the save, so a card that could not be saved stays open with
// its text.
bool RecordController::closeCard()
{
    if (!SaveCurrentRecord())
        return false;
    m_card.loadAndShow(WindowState::Minimized);
    m_table.loadAndShow(WindowState::Normal);
    ShowRecordNumber();
    return true;
}

// Unlike closeCard this asks before saving, and then reads the record again, so that answering No
// really drops the edits.
bool RecordController::showCard()
{
    if (!askToSaveEdits())
        return false;
    m_card.loadAndShow(WindowState::Normal);
    if (!LoadCurrentRecord())
        return false;
    m_card.activate();
    return true;
}

bool RecordController::addRecord(const QString& infinitive)
{
    m_card.loadAndShow(WindowState::Normal);
    const bool added = SaveCurrentRecord() && AddNewRecord();
    // Filled in after AddNewRecord, which empties the card. The text then counts as an unsaved
    // edit, so the new record is written at the next save even if nothing more is typed.
    if (added && !infinitive.isEmpty())
        m_card.setFieldText(VerbRecord::index(VerbRecord::Field::Infinitive), infinitive);
    m_card.activate();
    return added;
}

bool RecordController::exitProgram()
{
    if (!SaveCurrentRecord())
        return false;
    ShutDown();
    return true;
}

bool RecordController::saveCard()
{
    if (!SaveCurrentRecord())
        return false;
    m_statusBar.showStatus(Messages::saved());
    return true;
}

bool RecordController::deleteRecord()
{
    const int number = m_session.currentRecord();
    const bool stored = m_records.isStored(number);
    const QString infinitive = VerbRecord::withoutPadding(stored && m_session.holds() == CardSession::Holds::Stored
                                                              ? m_session.workRecord().field(0)
                                                              : VerbRecord::fixedWidth(m_card.fieldText(0)));
    const int forms = stored ? m_records.keptForms(number) : 0;
    if (!m_messages.askNoDefault(forms > 0 ? Messages::deleteVerbWithHistory(infinitive, forms)
                                           : Messages::deleteVerb().arg(infinitive)))
        return false;
    if (stored) {
        Deleted deleted{number, QByteArray(), infinitive};
        if (!m_records.readRecordBytes(number, 1, [&deleted](int, const char* bytes) {
                deleted.bytes = QByteArray(bytes, VerbRecord::RecordLength);
                return true;
            })) {
            m_messages.inform(m_records.failureMessage());
            return false;
        }
        // The table, the count and whoever else keeps the records follow the collection's removed.
        if (!m_records.removeRecord(number)) {
            m_messages.inform(m_records.failureMessage());
            return false;
        }
        m_deleted = deleted;
        emit deleteUndoable(true);
    } else {
        forgetUnstoredCard();
    }
    m_session.forget();
    if (RecordCount == 0) {
        AddNewRecord();
        return true;
    }
    readOntoCard(qMin(number, int(RecordCount)));
    ShowRecordNumber();
    if (stored)
        m_statusBar.showStatus(Messages::deleted().arg(infinitive));
    return true;
}

bool RecordController::undoDelete()
{
    if (!m_deleted)
        return false;
    if (!SaveCurrentRecord())
        return false;
    // A new card with nothing typed gives its place up, so that the record comes back before it, not after.
    forgetUnstoredCard();
    const Deleted deleted = *m_deleted;
    const int number = qMin(deleted.number, int(m_records.recordCount()) + 1);
    if (!m_records.restoreRecord(number, deleted.bytes)) {
        m_messages.inform(m_records.failureMessage());
        return false;
    }
    m_deleted.reset();
    emit deleteUndoable(false);
    // The card was saved: it shows the verb brought back.
    m_session.forget();
    readOntoCard(number);
    ShowRecordNumber();
    m_statusBar.showStatus(Messages::restored().arg(deleted.infinitive));
    return true;
}

void RecordController::showRemoved(int number)
{
    m_table.removeRow(number);
    --RecordCount;
    m_statusBar.setScrollMaximum(RecordCount);
}

void RecordController::showRestored(int number, const VerbRecord& record)
{
    m_table.putBackRow(number);
    ++RecordCount;
    m_statusBar.setScrollMaximum(RecordCount);
    showInTable(number, record);
}

bool RecordController::loadRecord(int number)
{
    const int before = m_session.currentRecord();
    if (readOntoCard(qBound(1, number, int(DataFile::MaxRecords))))
        return true;
    m_session.setCurrentRecord(before);
    return false;
}

bool RecordController::appendRecords(int first, const QByteArray& records,
                                     const std::function<bool(int written)>& progress)
{
    if (records.size() < VerbRecord::RecordLength)
        return true;
    bool stopped = false;
    const bool written = m_records.appendRecords(first, records, [&](int done) {
        stopped = progress && !progress(done);
        return !stopped;
    });
    if (!written) {
        if (!stopped)
            m_messages.inform(m_records.failureMessage());
        return false;
    }
    readOntoCard(first);
    ShowRecordNumber();
    return true;
}

void RecordController::showAppended(int first, int count)
{
    const int last = first + count - 1;
    const int known = RecordCount;
    // Rows the table has (new records not saved yet) take the texts; the rest are added below them.
    std::vector<PrincipalRows::Bytes> added;
    const int from = qMin(first, known + 1);
    m_records.readRecordBytes(from, last - from + 1, [&](int number, const char* bytes) {
        if (number > known) {
            PrincipalRows::Bytes row;
            std::memcpy(row.data(), bytes, row.size());
            added.push_back(row);
            return true;
        }
        VerbRecord record;
        for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
            record.field(f) = FieldCodec::decode(bytes + f * VerbRecord::FieldLength, VerbRecord::FieldLength);
        showInTable(number, record);
        return true;
    });
    if (!added.empty())
        m_table.insertStoredRows(known + 1, PrincipalRows(std::move(added)));
    RecordCount = qint16(qMax(known, last));
    m_statusBar.setScrollMaximum(RecordCount);
}

bool RecordController::importOverwriting(const std::vector<VerbCollection::Overwrite>& rows, int first,
                                         const QByteArray& appended, const std::function<bool(int written)>& progress,
                                         int& written)
{
    bool stopped = false;
    const bool imported = m_records.overwriteRecords(
        rows, first, appended,
        [&](int done) {
            stopped = progress && !progress(done);
            return !stopped;
        },
        written);
    if (!imported && !stopped)
        m_messages.inform(m_records.failureMessage());
    const int shown = imported && !appended.isEmpty() ? first : written > 0 ? rows.front().number : 0;
    if (shown > 0) {
        readOntoCard(shown);
        ShowRecordNumber();
    }
    return imported;
}

bool RecordController::openRecord(int number)
{
    if (!m_records.isStored(number)) {
        // The card's edits are asked about only once a new record is wanted, which would drop them.
        if (!m_messages.ask(Messages::addForms()) || !askToSaveEdits() || !AddNewRecord())
            return false;
    } else {
        if (!askToSaveEdits())
            return false;
        if (!readOntoCard(number))
            return false;
    }
    m_card.loadAndShow(WindowState::Normal);
    ShowRecordNumber();
    m_card.activate();
    return true;
}
