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
        const QString reason = m_file.isLockedElsewhere() ? Messages::InUse : m_file.errorString();
        m_messages.inform(Messages::CannotOpen.arg(DataFileName, reason));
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

void RecordController::LoadCurrentRecord()
{
    WorkRecord = m_file.readRecord(CurrentRecord);
    UndoRecord = WorkRecord;
    m_asStored = WorkRecord;
    RecordToCard();
}

bool RecordController::SaveCurrentRecord()
{
    if (!writeCard()) {
        m_messages.inform(Messages::CannotWrite.arg(DataFileName, m_file.errorString()));
        return false;
    }
    return true;
}

bool RecordController::writeCard()
{
    CardToRecord();
    // The grid shows the record only once the file holds it.
    if (!m_file.writeRecord(CurrentRecord, WorkRecord))
        return false;
    m_asStored = WorkRecord;
    m_search.recordSaved(CurrentRecord, WorkRecord);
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
    m_file.close();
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

void RecordController::showScrolledRecord(int value)
{
    m_statusBar.setRecordLabel(QString::number(value));
    CurrentRecord = qint16(qBound(1, value, int(DataFile::MaxRecords)));
    LoadCurrentRecord();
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
        LoadCurrentRecord();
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
