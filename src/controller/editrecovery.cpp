// SPDX-License-Identifier: GPL-2.0-or-later
#include "editrecovery.h"

#include "cardsurface.h"
#include "messages.h"
#include "recordcontroller.h"
#include "verbcollection.h"

#include <QCoreApplication>
#include <QFile>

EditRecovery::EditRecovery(RecordController& controller, VerbCollection& records, CardSurface& card, QObject* parent)
    : QObject(parent), m_controller(controller), m_records(records), m_card(card)
{
    m_timer.setInterval(Interval);
    m_timer.callOnTimeout(this, &EditRecovery::keep);
    // A save leaves nothing to keep: the file is emptied before the command goes on.
    connect(&m_records, &VerbCollection::saved, this, &EditRecovery::keep);
}

QString EditRecovery::question()
{
    return QCoreApplication::translate("Messages", "保存されていない入力があります。復元しますか？");
}

bool EditRecovery::open()
{
    const QString name = RecordController::DataFileName + RecoveryFile::Suffix;
    if (!m_file.open(m_records.path())) {
        // Without it the program runs as before; where only the data file may be written none can be made.
        if (m_file.failure() == RecoveryFile::Failure::NotRegular)
            qWarning("%s", qPrintable(Messages::notRegularFile().arg(name)));
        else if (m_file.failure() == RecoveryFile::Failure::NotOwned)
            qWarning("%s", qPrintable(Messages::notOwnFile().arg(name)));
        return false;
    }
    m_holds = true;
    const std::optional<RecoveryFile::Edits> found = m_file.found();
    // Edits made over another version of their record (the file restored from a copy, say) would undo it.
    if (found && m_file.foundStored() != storedBytes(found->number)) {
        QByteArray aside;
        if (m_file.setAside(&aside)) {
            m_holds = false;
            qWarning("%s", qPrintable(Messages::cardSetAside().arg(name, QFile::decodeName(aside).section('/', -1))));
        }
        return false;
    }
    if (found && differsFromStored(*found)) {
        m_written = found;
        return true;
    }
    if (m_file.clear())
        m_holds = false;
    return false;
}

QByteArray EditRecovery::storedBytes(int number) const
{
    QByteArray bytes(VerbRecord::RecordLength, ' ');
    if (m_records.isStored(number)) {
        m_records.visitRecordBytes(number, [&bytes](int, const char* record) {
            bytes = QByteArray(record, VerbRecord::RecordLength);
            return false;
        });
    }
    return bytes;
}

bool EditRecovery::differsFromStored(const RecoveryFile::Edits& edits) const
{
    // Only the stored records and the one after the last can be on the card.
    const bool stored = m_records.isStored(edits.number);
    if (!stored && edits.number != m_records.recordCount() + 1)
        return false;
    const VerbRecord record = stored ? m_records.record(edits.number) : VerbRecord();
    for (int i = 0; i < VerbRecord::FieldCount; ++i) {
        if (VerbRecord::fixedWidth(edits.texts[size_t(i)]) != record.field(i))
            return true;
    }
    return false;
}

void EditRecovery::answer(bool restore)
{
    if (!m_written)
        return;
    if (!restore) {
        if (m_file.clear()) {
            m_holds = false;
            m_written.reset();
        }
        return;
    }
    const RecoveryFile::Edits edits = *m_written;
    CardSurface& card = m_card;
    if (m_records.isStored(edits.number)) {
        // A read that fails says so; the file keeps the edits for a later start.
        if (!m_controller.openRecord(edits.number))
            return;
    } else if (m_controller.currentRecord() != edits.number) {
        if (!m_controller.AddNewRecord())
            return;
        card.loadAndShow(WindowState::Normal);
        m_controller.ShowRecordNumber();
        card.activate();
    }
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        card.setFieldText(i, edits.texts[size_t(i)]);
}

void EditRecovery::watch()
{
    if (m_file.isOpen())
        m_timer.start();
}

void EditRecovery::keep()
{
    if (!m_file.isOpen() || !m_records.isOpen())
        return;
    if (!m_controller.hasUnsavedEdits()) {
        if (m_holds && m_file.clear()) {
            m_holds = false;
            m_written.reset();
        }
        return;
    }
    const RecordSearch::Card card = m_controller.searchCard();
    const RecoveryFile::Edits edits{card.number, card.texts};
    if (m_written == edits)
        return;
    m_holds = true;
    // The record as the card read it: a save that failed part way may have left the file otherwise, until the
    // journal puts it back.
    const StoredRecord& stored = m_controller.storedRecord();
    const QByteArray over = stored.number == edits.number && m_records.isStored(edits.number)
                                ? QByteArray(stored.bytes.data(), VerbRecord::RecordLength)
                                : storedBytes(edits.number);
    if (m_file.write(edits, over))
        m_written = edits;
    else
        m_written.reset();
}

void EditRecovery::end(bool clean)
{
    m_timer.stop();
    m_file.close(clean);
}
