// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardsession.h"

#include "cardsurface.h"
#include "verbcollection.h"

#include <algorithm>

namespace {

// A field's text as the card shows it, in the memory text holds when nothing else shares it.
void unpaddedInto(const QString& field, QString& text)
{
    const QStringView shown = VerbRecord::withoutPadding(QStringView(field));
    if (!text.isDetached()) {
        text = QString();
        text.reserve(VerbRecord::FieldLength);
    }
    text.resize(shown.size());
    std::copy(shown.begin(), shown.end(), text.data());
}

} // namespace

bool CardSession::read(int number)
{
    if (!m_records.readRecord(number, m_read))
        return false;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        unpaddedInto(m_read.record.field(i), m_readTexts[size_t(i)]);
    return true;
}

void CardSession::showRead()
{
    CurrentRecord = qint16(m_read.number);
    m_holds = Holds::Stored;
    // The texts change places, so the next read has the ones shown before to decode into.
    WorkRecord.number = m_read.number;
    WorkRecord.bytes = m_read.bytes;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        WorkRecord.record.field(i).swap(m_read.record.field(i));
    m_shownTexts.swap(m_readTexts);
    m_undoIsWork = true;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        m_card.setFieldText(i, m_shownTexts[size_t(i)]);
}

void CardSession::begin(int number)
{
    CurrentRecord = qint16(number);
    m_holds = Holds::New;
    UndoRecord = VerbRecord();
    m_undoIsWork = false;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        m_card.setFieldText(i, QString());
}

CardSession::Saved CardSession::save()
{
    VerbRecord record;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        record.storeField(i, m_card.fieldText(i));
    keepUndoApart();
    if (m_holds != Holds::Stored) {
        if (m_records.isStored(CurrentRecord))
            return Saved::Unread;
        // No bytes of this record were read: every field is encoded.
        WorkRecord = StoredRecord();
    }
    // WorkRecord takes the record as written before anyone hears of the save.
    if (!m_records.saveRecord(CurrentRecord, record, WorkRecord))
        return Saved::Failed;
    m_holds = Holds::Stored;
    return Saved::Done;
}

void CardSession::UndoCard()
{
    RecordToCard(undoRecord());
}

void CardSession::keepUndoApart()
{
    if (m_undoIsWork) {
        UndoRecord = WorkRecord.record;
        m_undoIsWork = false;
    }
}

void CardSession::RecordToCard(const VerbRecord& record)
{
    // The store fills the spaces in again, so a field left alone keeps its bytes.
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        m_card.setFieldText(i, VerbRecord::withoutPadding(record.field(i)));
}

bool CardSession::hasUnsavedEdits() const
{
    const bool stored = m_records.isStored(CurrentRecord);
    static const QString spaces(VerbRecord::FieldLength, QLatin1Char(' '));
    for (int i = 0; i < VerbRecord::FieldCount; ++i) {
        const QString text = VerbRecord::fixedWidth(m_card.fieldText(i));
        if (text != (stored ? WorkRecord.record.field(i) : spaces))
            return true;
    }
    return false;
}

RecordSearch::Card CardSession::searchCard() const
{
    RecordSearch::Card card;
    card.number = CurrentRecord;
    for (int f = 0; f < VerbRecord::FieldCount; ++f)
        card.texts[size_t(f)] = m_card.fieldText(f);
    return card;
}
