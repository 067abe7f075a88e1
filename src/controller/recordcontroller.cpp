#include "recordcontroller.h"

#include "cardsurface.h"
#include "messageboxes.h"
#include "messages.h"
#include "statusbarsurface.h"
#include "tablesurface.h"

RecordController::RecordController(CardSurface& card, TableSurface& table, StatusBarSurface& statusBar,
                                   MessageBoxes& messages)
    : m_card(card), m_table(table), m_statusBar(statusBar), m_messages(messages)
{
}

bool RecordController::StartUp()
{
    RecordLength = DataFile::RecordLength;
    if (!m_file.open(DataFileName)) {
        m_messages.inform(Messages::CannotOpen.arg(DataFileName, m_file.errorString()));
        return false;
    }
    FileNumber = m_file.handle();
    RecordCount = fileRecordCount();
    m_statusBar.setScrollMaximum(RecordCount);

    if (RecordCount != 0) {
        m_statusBar.setRecordLabel(QStringLiteral("1"));
        CurrentRecord = 1;
        m_card.setWindowState(WindowState::Minimized);
        m_table.setWindowState(WindowState::Normal);
        return true;
    }

    m_messages.inform(Messages::NoData);
    m_card.setWindowState(WindowState::Normal);
    m_table.setWindowState(WindowState::Minimized);
    AddNewRecord();
    return true;
}

void RecordController::LoadCurrentRecord()
{
    WorkRecord = m_file.readRecord(CurrentRecord);
    UndoRecord = WorkRecord;
    RecordToCard();
}

bool RecordController::SaveCurrentRecord()
{
    CardToRecord();
    // The grid shows the record only once the file holds it.
    if (!m_file.writeRecord(CurrentRecord, WorkRecord)) {
        m_messages.inform(Messages::CannotWrite.arg(DataFileName, m_file.errorString()));
        return false;
    }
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

void RecordController::showScrolledRecord(int value)
{
    m_statusBar.setRecordLabel(QString::number(value));
    CurrentRecord = qint16(qBound(1, value, int(DataFile::MaxRecords)));
    LoadCurrentRecord();
}

bool RecordController::isStoredRecord(int number) const
{
    return DataFile::isStored(number, m_file.length());
}

qint16 RecordController::fileRecordCount() const
{
    return qint16(DataFile::recordCount(m_file.length()));
}
