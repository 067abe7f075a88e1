// SPDX-License-Identifier: GPL-2.0-or-later
#include "verbcollection.h"

#include "fieldcodec.h"
#include "messages.h"

#include <QDir>

#include <algorithm>

namespace {

// Keeps the verb records of one data file and makes each change a file write followed by a signal,
// so listeners hear only of what the file took. Changes clear the stored refusal first, because
// failureMessage prefers it to the file's own error. A history, when set, is asked before a
// removal or a restore touches the file, and is told when the write then fails. An import goes in
// as one replacement of the file, or row by row where that is not possible; in both, a field of
// spaces leaves the stored one alone.
bool holdsText(const char* field)
{
    return std::any_of(field, field + VerbRecord::FieldLength, [](char c) { return c != ' '; });
}

} // namespace

VerbCollection::VerbCollection(QObject* parent) : QObject(parent) {}

bool VerbCollection::open(const QString& name)
{
    // Set before the attempt, so that failureMessage can name the file when opening fails.
    m_name = name;
    if (!m_file.open(name))
        return false;
    // Made absolute now, so a later change of working directory does not alter it, and before
    // reloaded, so that listeners can already ask for the path.
    m_path = QDir::current().absoluteFilePath(name);
    emit reloaded(recordCount());
    return true;
}

bool VerbCollection::close()
{
    return m_file.close();
}

QString VerbCollection::failureMessage() const
{
    // A refusal means the change was stopped for a reason the file's own failure state does not
    // tell, so it goes first.
    if (!m_refusal.isEmpty())
        return m_refusal;
    const QString journal = m_name + QStringLiteral("-journal");
    const QString reason = m_file.errorString();
    switch (m_file.failure()) {
    case DataFile::Failure::Locked:
        return Messages::cannotOpen().arg(m_name, Messages::inUse());
    case DataFile::Failure::Converters:
        return Messages::noConverters().arg(reason);
    case DataFile::Failure::JournalNotRegular:
        return Messages::notRegularFile().arg(journal);
    case DataFile::Failure::JournalNotOwned:
        return Messages::notOwnFile().arg(journal);
    case DataFile::Failure::JournalUnusable:
        return Messages::cannotOpen().arg(journal, reason);
    case DataFile::Failure::Replay:
        return Messages::cannotFinishSave().arg(m_name, reason);
    case DataFile::Failure::JournalNotEmptied:
        return Messages::cannotEmpty().arg(journal, reason);
    case DataFile::Failure::Read:
        return Messages::cannotRead().arg(m_name, reason);
    case DataFile::Failure::Replaced:
        return Messages::replaced().arg(m_name);
    case DataFile::Failure::WriteUnsettled:
        return Messages::mayHaveChanged().arg(m_name, reason);
    case DataFile::Failure::Write:
        return Messages::cannotWrite().arg(m_name, reason);
    // These two take the general message below. With no default case, a compiler's switch warning
    // can point out a Failure value added later.
    case DataFile::Failure::Open:
    case DataFile::Failure::None:
        break;
    }
    return Messages::cannotOpen().arg(m_name, reason);
}

bool VerbCollection::readRecord(int number, VerbRecord& record) const
{
    if (!isStored(number))
        return false;
    return m_file.readRecords(number, 1, [&record](int, const VerbRecord& read) {
        record = read;
        return true;
    });
}

bool VerbCollection::visitRecords(const Visit& visit) const
{
    // A new record not saved yet has no bytes to read.
    return m_file.readRecords(1, recordCount(), visit);
}

bool VerbCollection::visitRecordBytes(int first, const std::function<bool(int number, const char* bytes)>& visit) const
{
    // With 10 records, first 8 gives 10 - 8 + 1 = 3 to visit; first 11 gives 0, which is a success
    // with nothing visited.
    const int count = recordCount() - first + 1;
    return count <= 0 || m_file.readRecordBytes(first, count, visit);
}

bool VerbCollection::saveRecord(int number, const VerbRecord& record, StoredRecord& asRead)
{
    m_refusal.clear();
    if (!m_file.writeRecord(number, record, &asRead))
        return false;
    emit saved(number, record, asRead);
    return true;
}

bool VerbCollection::appendRecords(int first, const QByteArray& records, const Progress& progress)
{
    m_refusal.clear();
    // An empty array ends here as a success, with the file untouched and no signal sent.
    const int count = int(records.size() / VerbRecord::RecordLength);
    if (count == 0)
        return true;
    if (!m_file.appendRecords(first, records, progress))
        return false;
    emit appended(first, count);
    return true;
}

bool VerbCollection::removeRecord(int number)
{
    m_refusal.clear();
    // The history is asked only about a stored number and before the file changes, while the
    // record's bytes can still be read.
    if (m_history && isStored(number) && !m_history->aboutToRemove(number)) {
        m_refusal = m_history->refusal();
        return false;
    }
    if (!m_file.removeRecord(number)) {
        if (m_history)
            m_history->changeCalledOff();
        return false;
    }
    emit removed(number);
    return true;
}

bool VerbCollection::restoreRecord(int number, const QByteArray& bytes)
{
    m_refusal.clear();
    // One past the last is allowed and puts the record at the end: with 10 stored, 1 to 11 pass. A
    // full file is refused because a restore adds a record. All this is checked before the history
    // is asked, so there is nothing to call off.
    if (number < 1 || number > recordCount() + 1 || recordCount() >= DataFile::MaxRecords ||
        bytes.size() != VerbRecord::RecordLength) {
        m_refusal = Messages::cannotRestore();
        return false;
    }
    if (m_history && !m_history->aboutToRestore(number, bytes)) {
        m_refusal = m_history->refusal();
        return false;
    }
    const DataFile::Replaced inserted = m_file.insertRecord(number, bytes);
    if (inserted != DataFile::Replaced::Done) {
        if (m_history)
            m_history->changeCalledOff();
        // In place, with no room for the records that move in the journal, a kill part way would lose one.
        if (inserted == DataFile::Replaced::NotPossible)
            m_refusal = Messages::cannotRestoreInPlace().arg(m_name);
        // After any other failure m_refusal is still empty, so failureMessage gives the file's
        // reason.
        return false;
    }
    // The caller gave raw bytes; reading the record back gives the decoded fields that the signal
    // carries.
    StoredRecord stored;
    m_file.readRecord(number, stored);
    emit restored(number, stored.record);
    return true;
}

bool VerbCollection::overwriteRecords(const std::vector<Overwrite>& rows, int first, const QByteArray& appended,
                                      const Progress& progress, int& written)
{
    m_refusal.clear();
    written = 0;
    // Each stored record once, with every row that names it written over it in the rows' order.
    std::vector<DataFile::Rewrite> rewrites;
    for (const Overwrite& row : rows) {
        auto rewrite = std::find_if(rewrites.begin(), rewrites.end(),
                                    [&row](const DataFile::Rewrite& r) { return r.number == row.number; });
        if (rewrite == rewrites.end()) {
            // Starting from the stored bytes keeps the fields the import leaves blank. If two rows
            // name record 5, the second finds the first one's rewrite and adds to it, so its text
            // wins where both fill a field.
            StoredRecord stored;
            if (!m_file.readRecord(row.number, stored))
                return false;
            // The insertion may move the vector's storage, so the iterator it returns is the one
            // to go on with.
            rewrite = rewrites.insert(rewrites.end(),
                                      {row.number, QByteArray(stored.bytes.data(), VerbRecord::RecordLength)});
        }
        for (int f = 0; f < VerbRecord::FieldCount; ++f) {
            const char* field = row.bytes + f * VerbRecord::FieldLength;
            if (holdsText(field))
                rewrite->bytes.replace(f * VerbRecord::FieldLength, VerbRecord::FieldLength, field,
                                       VerbRecord::FieldLength);
        }
    }

    const DataFile::Replaced replaced = m_file.replaceRecords(rewrites, first, appended, progress);
    // The fallback gets the original rows, not the merged rewrites, because it writes, counts and
    // announces each row by itself.
    if (replaced == DataFile::Replaced::NotPossible)
        return overwriteOneByOne(rows, first, appended, progress, written);
    if (replaced == DataFile::Replaced::Failed)
        return false;
    // This counts rows, not records: three rows for one record give 3 here but a single
    // overwritten signal below.
    written = int(rows.size());
    for (const DataFile::Rewrite& rewrite : rewrites) {
        StoredRecord stored;
        if (m_file.readRecord(rewrite.number, stored))
            emit overwritten(rewrite.number, stored.record, stored);
    }
    // The parameter hides the signal of the same name, hence this->.
    if (!appended.isEmpty())
        emit this->appended(first, int(appended.size() / VerbRecord::RecordLength));
    return true;
}

bool VerbCollection::overwriteOneByOne(const std::vector<Overwrite>& rows, int first, const QByteArray& appended,
                                       const Progress& progress, int& written)
{
    written = 0;
    for (const Overwrite& row : rows) {
        // Asked before each row, so a stop falls between two writes; the rows already written stay
        // in the file and written counts them.
        if (progress && !progress(written))
            return false;
        // Read afresh for each row, so a second row for the same record builds on what the first
        // one wrote.
        StoredRecord stored;
        if (!m_file.readRecord(row.number, stored))
            return false;
        VerbRecord record = stored.record;
        for (int f = 0; f < VerbRecord::FieldCount; ++f) {
            const char* field = row.bytes + f * VerbRecord::FieldLength;
            if (holdsText(field))
                record.field(f) = FieldCodec::decode(field, VerbRecord::FieldLength);
        }
        if (!m_file.writeRecord(row.number, record, &stored))
            return false;
        ++written;
        emit overwritten(row.number, record, stored);
    }
    const int over = int(rows.size());
    // The count runs on from the rows: after 5 rows, 3 appended records are reported as 8. Without
    // a progress function the append goes on to its end.
    return appendRecords(first, appended, [&](int done) { return !progress || progress(over + done); });
}
