// SPDX-License-Identifier: GPL-2.0-or-later
#include "recordcontroller.h"

#include "cardsurface.h"
#include "messageboxes.h"
#include "messages.h"
#include "statusbarsurface.h"
#include "tablesurface.h"

#include <QDir>

const std::array<QString, RecordController::TableColumns> RecordController::TableHeadings = {
    QStringLiteral("番号"),     QStringLiteral("動詞（不定形）"), QStringLiteral("過去分詞"),
    QStringLiteral("現在分詞"), QStringLiteral("助動詞"),         QStringLiteral("ジェルンディオ"),
};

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

    m_messages.inform(Messages::NoData);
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
    if (!writeCard()) {
        m_messages.inform(m_refusedUnread ? Messages::CannotRead.arg(DataFileName, m_readError) : fileFailureMessage());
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
        return Messages::CannotOpen.arg(DataFileName, Messages::InUse);
    case DataFile::Failure::Converters:
        return Messages::NoConverters.arg(reason);
    case DataFile::Failure::JournalNotRegular:
        return Messages::NotRegularFile.arg(journal);
    case DataFile::Failure::JournalNotOwned:
        return Messages::NotOwnFile.arg(journal);
    case DataFile::Failure::JournalUnusable:
        return Messages::CannotOpen.arg(journal, reason);
    case DataFile::Failure::Replay:
        return Messages::CannotFinishSave.arg(DataFileName, reason);
    case DataFile::Failure::JournalNotEmptied:
        return Messages::CannotEmpty.arg(journal, reason);
    case DataFile::Failure::Read:
        return Messages::CannotRead.arg(DataFileName, reason);
    case DataFile::Failure::Replaced:
        return Messages::Replaced.arg(DataFileName);
    case DataFile::Failure::WriteUnsettled:
        return Messages::MayHaveChanged.arg(DataFileName, reason);
    case DataFile::Failure::Write:
        return Messages::CannotWrite.arg(DataFileName, reason);
    case DataFile::Failure::Open:
    case DataFile::Failure::None:
        break;
    }
    return Messages::CannotOpen.arg(DataFileName, reason);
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
    m_table.selectCell(CurrentRecord, 0);
    m_table.setCellText(numberColumnText(CurrentRecord));
    for (int c = 1; c <= VerbRecord::PrincipalCount; ++c) {
        m_table.selectCell(CurrentRecord, c);
        m_table.setCellText(WorkRecord.field(c - 1));
    }
    return true;
}

bool RecordController::AddNewRecord()
{
    if (RecordCount >= DataFile::MaxRecords) {
        m_messages.inform(Messages::TooManyRecords);
        return false;
    }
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
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        m_card.setFieldText(i, WorkRecord.field(i));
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
    switch (m_messages.askYesNoCancel(Messages::SaveEdits)) {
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
    for (int c = 1; c < TableColumns; ++c)
        m_table.setColumnWidthFor(c, WorkRecord.field(c - 1));
    for (int c = 0; c < TableColumns; ++c) {
        m_table.selectCell(0, c);
        m_table.setCellText(TableHeadings[size_t(c)]);
    }
    m_table.selectCell(1, 1);
    m_table.setCellText(NewEntry);
    RecordCount = fileRecordCount();
    m_table.insertStoredRows(m_file.readPrincipalRows(RecordCount));
    // The first verb, or on an empty file the new-entry row, is the row Enter opens first.
    m_table.selectCell(1, 1);
}

bool RecordController::openRecord(int number)
{
    if (!isStoredRecord(number)) {
        // The card's edits are asked about only once a new record is wanted, which would drop them.
        if (!m_messages.ask(Messages::AddForms) || !askToSaveEdits() || !AddNewRecord())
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
