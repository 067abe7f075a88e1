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
#include <QDir>

#include <algorithm>
#include <cstring>

QString RecordController::newEntry()
{
    return QCoreApplication::translate("RecordController", "[新規登録]");
}

RecordController::RecordController(CardSurface& card, TableSurface& table, StatusBarSurface& statusBar,
                                   MessageBoxes& messages)
    : m_card(card), m_table(table), m_statusBar(statusBar), m_messages(messages)
{
}

bool RecordController::StartUp()
{
    if (!m_file.open(DataFileName)) {
        m_messages.inform(fileFailureMessage());
        return false;
    }
    m_dataFilePath = QDir::current().absoluteFilePath(DataFileName);
    RecordCount = fileRecordCount();
    m_statusBar.setScrollMaximum(RecordCount);

    if (RecordCount != 0) {
        m_statusBar.setRecordLabel(QStringLiteral("1"));
        CurrentRecord = 1;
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
    StoredRecord stored;
    if (!m_file.readRecord(CurrentRecord, stored)) {
        m_readError = m_file.errorString();
        m_messages.inform(fileFailureMessage());
        if (m_cardRecord != 0)
            CurrentRecord = m_cardRecord;
        return false;
    }
    if (m_cardRecord != CurrentRecord)
        forgetUnstoredCard();
    m_stored = std::move(stored);
    m_cardRecord = CurrentRecord;
    WorkRecord = m_stored.record;
    UndoRecord = WorkRecord;
    m_asStored = WorkRecord;
    RecordToCard();
    return true;
}

bool RecordController::SaveCurrentRecord()
{
    // A new record that holds nothing is not written: it would be a blank row and a blank page.
    if (!isStoredRecord(CurrentRecord) && !hasUnsavedEdits())
        return true;
    if (!writeCard()) {
        m_messages.inform(m_refusedUnread ? Messages::cannotRead().arg(DataFileName, m_readError)
                                          : fileFailureMessage());
        return false;
    }
    return true;
}

QString RecordController::fileFailureMessage() const
{
    const QString journal = DataFileName + QStringLiteral("-journal");
    const QString reason = m_file.errorString();
    switch (m_file.failure()) {
    case DataFile::Failure::Locked:
        return Messages::cannotOpen().arg(DataFileName, Messages::inUse());
    case DataFile::Failure::Converters:
        return Messages::noConverters().arg(reason);
    case DataFile::Failure::JournalNotRegular:
        return Messages::notRegularFile().arg(journal);
    case DataFile::Failure::JournalNotOwned:
        return Messages::notOwnFile().arg(journal);
    case DataFile::Failure::JournalUnusable:
        return Messages::cannotOpen().arg(journal, reason);
    case DataFile::Failure::Replay:
        return Messages::cannotFinishSave().arg(DataFileName, reason);
    case DataFile::Failure::JournalNotEmptied:
        return Messages::cannotEmpty().arg(journal, reason);
    case DataFile::Failure::Read:
        return Messages::cannotRead().arg(DataFileName, reason);
    case DataFile::Failure::Replaced:
        return Messages::replaced().arg(DataFileName);
    case DataFile::Failure::WriteUnsettled:
        return Messages::mayHaveChanged().arg(DataFileName, reason);
    case DataFile::Failure::Write:
        return Messages::cannotWrite().arg(DataFileName, reason);
    case DataFile::Failure::Open:
    case DataFile::Failure::None:
        break;
    }
    return Messages::cannotOpen().arg(DataFileName, reason);
}

bool RecordController::writeCard()
{
    CardToRecord();
    // A stored record whose read failed is not on the card: what the card holds must not go over it.
    m_refusedUnread = isStoredRecord(CurrentRecord) && m_stored.number != CurrentRecord;
    if (m_refusedUnread)
        return false;
    // The grid shows the record only once the file holds it.
    if (!m_file.writeRecord(CurrentRecord, WorkRecord, &m_stored))
        return false;
    m_asStored = WorkRecord;
    m_search.recordSaved(m_stored);
    if (m_saved)
        m_saved(CurrentRecord, m_asStored);
    std::array<QString, VerbRecord::PrincipalCount> principals;
    for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
        principals[size_t(f)] = WorkRecord.field(f);
    showInTable(CurrentRecord, principals);
    return true;
}

void RecordController::showInTable(int number, const std::array<QString, VerbRecord::PrincipalCount>& principals)
{
    // Cell by cell, so that the grid's current cell ends on the last principal part.
    m_table.selectCell(number, 0);
    m_table.setCellText(numberColumnText(number));
    for (int f = 0; f < VerbRecord::PrincipalCount; ++f) {
        m_table.selectCell(number, f + 1);
        m_table.setCellText(principals[size_t(f)]);
    }
}

void RecordController::forgetUnstoredCard()
{
    // Only the last record can be new; one in the middle is a hole that a later save made.
    if (m_cardRecord == 0 || m_cardRecord != RecordCount || isStoredRecord(m_cardRecord))
        return;
    m_table.removeRow(m_cardRecord);
    --RecordCount;
    m_cardRecord = 0;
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
    CurrentRecord = RecordCount;
    m_statusBar.setScrollMaximum(RecordCount);
    m_statusBar.setScrollValue(CurrentRecord);
    m_statusBar.setRecordLabel(QString::number(CurrentRecord));
    m_table.insertRow(CurrentRecord, QString());
    ClearCard();
    m_cardRecord = CurrentRecord;
    return true;
}

void RecordController::ClearCard()
{
    UndoRecord = VerbRecord();
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        m_card.setFieldText(i, QString());
}

void RecordController::CardToRecord()
{
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        WorkRecord.storeField(i, m_card.fieldText(i));
}

void RecordController::RecordToCard()
{
    // The store fills the spaces in again, so a field left alone keeps its bytes.
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        m_card.setFieldText(i, VerbRecord::withoutPadding(WorkRecord.field(i)));
}

void RecordController::UndoCard()
{
    WorkRecord = UndoRecord;
    RecordToCard();
}

void RecordController::ShowRecordNumber()
{
    m_statusBar.setRecordLabel(QString::number(CurrentRecord));
    m_statusBar.setScrollValue(CurrentRecord);
}

void RecordController::ShutDown()
{
    m_endedSettled = m_file.close();
    if (m_quit)
        m_quit();
}

bool RecordController::hasUnsavedEdits() const
{
    const bool stored = isStoredRecord(CurrentRecord);
    static const QString spaces(VerbRecord::FieldLength, QLatin1Char(' '));
    for (int i = 0; i < VerbRecord::FieldCount; ++i) {
        const QString text = VerbRecord::fixedWidth(m_card.fieldText(i));
        if (text != (stored ? m_asStored.field(i) : spaces))
            return true;
    }
    return false;
}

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

bool RecordController::saveEditsUnattended()
{
    return !hasUnsavedEdits() || writeCard();
}

bool RecordController::showScrolledRecord(int value)
{
    m_statusBar.setRecordLabel(QString::number(value));
    CurrentRecord = qint16(qBound(1, value, int(DataFile::MaxRecords)));
    if (LoadCurrentRecord())
        return true;
    m_statusBar.setRecordLabel(QString::number(CurrentRecord));
    return false;
}

void RecordController::loadCard()
{
    if (RecordCount > 0) {
        CurrentRecord = 1;
        LoadCurrentRecord();
    }
}

void RecordController::loadTable()
{
    for (int c = 1; c < TableSurface::ColumnCount; ++c)
        m_table.setColumnWidthFor(c, WorkRecord.field(c - 1));
    for (int c = 0; c < TableSurface::ColumnCount; ++c) {
        m_table.selectCell(0, c);
        m_table.setCellText(FieldHeadings::tableHeading(c));
    }
    m_table.selectCell(1, 1);
    m_table.setCellText(newEntry());
    RecordCount = fileRecordCount();
    PrincipalRows rows;
    // The rows stay, blank where they could not be read, so that the table has one per record.
    if (!m_file.readPrincipalRows(RecordCount, rows))
        m_messages.inform(fileFailureMessage());
    m_table.insertStoredRows(1, std::move(rows));
    // The first verb, or on an empty file the new-entry row, is the row Enter opens first.
    m_table.selectCell(1, 1);
}

bool RecordController::moveCard(Move move)
{
    // A failed save or read has shown its message; the card keeps what was typed, and its record number.
    if (!SaveCurrentRecord())
        return false;
    switch (move) {
    case Move::First:
        CurrentRecord = 1;
        break;
    case Move::Previous:
        if (CurrentRecord > 1) {
            --CurrentRecord;
        } else {
            m_messages.inform(Messages::firstRecord());
            CurrentRecord = 1;
        }
        break;
    case Move::Next:
        // Tested as int: past 32767 nothing is stored, and AddNewRecord refuses the number.
        if (!isStoredRecord(CurrentRecord + 1)) {
            if (!m_messages.ask(Messages::addTable()) || !AddNewRecord())
                return false;
            // The new, empty card is the one to fill in: in front, whichever window was.
            m_card.activate();
            ShowRecordNumber();
            return true;
        }
        ++CurrentRecord;
        break;
    case Move::Last:
        CurrentRecord = RecordCount;
        break;
    }
    if (!LoadCurrentRecord())
        return false;
    ShowRecordNumber();
    return true;
}

void RecordController::undoCard()
{
    UndoCard();
    ShowRecordNumber();
}

bool RecordController::closeCard()
{
    if (!SaveCurrentRecord())
        return false;
    m_card.loadAndShow(WindowState::Minimized);
    m_table.loadAndShow(WindowState::Normal);
    ShowRecordNumber();
    return true;
}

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
    const int number = CurrentRecord;
    const bool stored = isStoredRecord(number);
    const QString infinitive = VerbRecord::withoutPadding(
        stored && m_stored.number == number ? m_asStored.field(0) : VerbRecord::fixedWidth(m_card.fieldText(0)));
    if (!m_messages.askNoDefault(Messages::deleteVerb().arg(infinitive)))
        return false;
    if (stored) {
        if (!m_file.removeRecord(number)) {
            m_messages.inform(fileFailureMessage());
            return false;
        }
        m_table.removeRow(number);
        --RecordCount;
        m_statusBar.setScrollMaximum(RecordCount);
        for (const auto& hook : m_removalHooks)
            hook(number);
    } else {
        forgetUnstoredCard();
    }
    // The card's record is gone: the next one is read, never compared with it.
    m_cardRecord = 0;
    m_stored = StoredRecord();
    if (RecordCount == 0) {
        AddNewRecord();
        return true;
    }
    CurrentRecord = qint16(qMin(number, int(RecordCount)));
    LoadCurrentRecord();
    ShowRecordNumber();
    return true;
}

bool RecordController::loadRecord(int number)
{
    const qint16 before = CurrentRecord;
    CurrentRecord = qint16(qBound(1, number, int(DataFile::MaxRecords)));
    if (LoadCurrentRecord())
        return true;
    CurrentRecord = before;
    return false;
}

int RecordController::firstNumberAfterFile() const
{
    return DataFile::slotCount(m_file.length()) + 1;
}

bool RecordController::appendRecords(int first, const QByteArray& records,
                                     const std::function<bool(int written)>& progress)
{
    const int count = int(records.size() / VerbRecord::RecordLength);
    if (count == 0)
        return true;
    bool stopped = false;
    const bool written = m_file.appendRecords(first, records, [&](int done) {
        stopped = progress && !progress(done);
        return !stopped;
    });
    if (!written) {
        if (!stopped)
            m_messages.inform(fileFailureMessage());
        return false;
    }
    showAppended(first, count);
    return true;
}

void RecordController::showAppended(int first, int count)
{
    const int last = first + count - 1;
    const int known = RecordCount;
    // Rows the table has (new records not saved yet) take the texts; the rest are added below them.
    std::vector<PrincipalRows::Bytes> added;
    const int from = qMin(first, known + 1);
    m_file.readRecordBytes(from, last - from + 1, [&](int number, const char* bytes) {
        if (number > known) {
            PrincipalRows::Bytes row;
            std::memcpy(row.data(), bytes, row.size());
            added.push_back(row);
            return true;
        }
        std::array<QString, VerbRecord::PrincipalCount> principals;
        for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
            principals[size_t(f)] = FieldCodec::decode(bytes + f * VerbRecord::FieldLength, VerbRecord::FieldLength);
        showInTable(number, principals);
        return true;
    });
    if (!added.empty())
        m_table.insertStoredRows(known + 1, PrincipalRows(std::move(added)));
    RecordCount = qint16(qMax(known, last));
    m_statusBar.setScrollMaximum(RecordCount);
    CurrentRecord = qint16(first);
    LoadCurrentRecord();
    ShowRecordNumber();
}

void RecordController::showOverwritten(int number, const StoredRecord& stored)
{
    m_search.recordSaved(stored);
    if (m_saved)
        m_saved(number, stored.record);
    std::array<QString, VerbRecord::PrincipalCount> principals;
    for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
        principals[size_t(f)] = stored.record.field(f);
    showInTable(number, principals);
}

bool RecordController::importOverwriting(const std::vector<Overwrite>& rows, int first, const QByteArray& appended,
                                         const std::function<bool(int written)>& progress, int& written)
{
    written = 0;
    // Each stored record once, with every row that names it written over it in the rows' order.
    std::vector<DataFile::Rewrite> rewrites;
    for (const Overwrite& row : rows) {
        auto rewrite = std::find_if(rewrites.begin(), rewrites.end(),
                                    [&row](const DataFile::Rewrite& r) { return r.number == row.number; });
        if (rewrite == rewrites.end()) {
            StoredRecord stored;
            if (!m_file.readRecord(row.number, stored)) {
                m_messages.inform(fileFailureMessage());
                return false;
            }
            rewrite = rewrites.insert(rewrites.end(),
                                      {row.number, QByteArray(stored.bytes.data(), VerbRecord::RecordLength)});
        }
        for (int f = 0; f < VerbRecord::FieldCount; ++f) {
            const char* field = row.bytes + f * VerbRecord::FieldLength;
            if (std::any_of(field, field + VerbRecord::FieldLength, [](char c) { return c != ' '; }))
                rewrite->bytes.replace(f * VerbRecord::FieldLength, VerbRecord::FieldLength, field,
                                       VerbRecord::FieldLength);
        }
    }

    bool stopped = false;
    const DataFile::Replaced replaced = m_file.replaceRecords(rewrites, first, appended, [&](int done) {
        stopped = progress && !progress(done);
        return !stopped;
    });
    if (replaced == DataFile::Replaced::NotPossible)
        return overwriteRecords(rows, first, appended, progress, written);
    if (replaced == DataFile::Replaced::Failed) {
        if (!stopped)
            m_messages.inform(fileFailureMessage());
        return false;
    }
    written = int(rows.size());
    for (const DataFile::Rewrite& rewrite : rewrites) {
        StoredRecord stored;
        if (m_file.readRecord(rewrite.number, stored))
            showOverwritten(rewrite.number, stored);
    }
    if (!appended.isEmpty()) {
        showAppended(first, int(appended.size() / VerbRecord::RecordLength));
    } else if (!rows.empty()) {
        CurrentRecord = qint16(rows.front().number);
        LoadCurrentRecord();
        ShowRecordNumber();
    }
    return true;
}

bool RecordController::overwriteRecords(const std::vector<Overwrite>& rows, int first, const QByteArray& appended,
                                        const std::function<bool(int written)>& progress, int& written)
{
    written = 0;
    bool ok = true;
    for (const Overwrite& row : rows) {
        if (progress && !progress(written)) {
            ok = false;
            break;
        }
        StoredRecord stored;
        if (!m_file.readRecord(row.number, stored)) {
            m_messages.inform(fileFailureMessage());
            ok = false;
            break;
        }
        VerbRecord record = stored.record;
        for (int f = 0; f < VerbRecord::FieldCount; ++f) {
            const char* field = row.bytes + f * VerbRecord::FieldLength;
            if (std::any_of(field, field + VerbRecord::FieldLength, [](char c) { return c != ' '; }))
                record.field(f) = FieldCodec::decode(field, VerbRecord::FieldLength);
        }
        if (!m_file.writeRecord(row.number, record, &stored)) {
            m_messages.inform(fileFailureMessage());
            ok = false;
            break;
        }
        ++written;
        showOverwritten(row.number, stored);
    }
    if (written > 0) {
        CurrentRecord = qint16(rows.front().number);
        LoadCurrentRecord();
        ShowRecordNumber();
    }
    const int over = int(rows.size());
    return ok && appendRecords(first, appended, [&](int done) { return !progress || progress(over + done); });
}

bool RecordController::openRecord(int number)
{
    if (!isStoredRecord(number)) {
        // The card's edits are asked about only once a new record is wanted, which would drop them.
        if (!m_messages.ask(Messages::addForms()) || !askToSaveEdits() || !AddNewRecord())
            return false;
    } else {
        if (!askToSaveEdits())
            return false;
        CurrentRecord = qint16(number);
        if (!LoadCurrentRecord())
            return false;
    }
    m_card.loadAndShow(WindowState::Normal);
    ShowRecordNumber();
    m_card.activate();
    return true;
}

bool RecordController::visitStoredRecords(const std::function<bool(int number, const VerbRecord& record)>& visit) const
{
    // A new record not saved yet has no bytes to read.
    return m_file.readRecords(1, fileRecordCount(), visit);
}

bool RecordController::readStoredRecord(int number, VerbRecord& record) const
{
    if (!isStoredRecord(number))
        return false;
    return m_file.readRecords(number, 1, [&record](int, const VerbRecord& read) {
        record = read;
        return true;
    });
}

bool RecordController::visitStoredRecordBytes(int first,
                                              const std::function<bool(int number, const char* bytes)>& visit) const
{
    const int count = fileRecordCount() - first + 1;
    return count <= 0 || m_file.readRecordBytes(first, count, visit);
}

RecordSearch::Card RecordController::searchCard() const
{
    RecordSearch::Card card;
    card.number = CurrentRecord;
    for (int f = 0; f < VerbRecord::FieldCount; ++f)
        card.texts[size_t(f)] = m_card.fieldText(f);
    return card;
}

bool RecordController::isStoredRecord(int number) const
{
    return DataFile::isStored(number, m_file.length());
}

qint16 RecordController::fileRecordCount() const
{
    return qint16(DataFile::recordCount(m_file.length()));
}
