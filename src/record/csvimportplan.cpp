// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvimportplan.h"

#include "datafile.h"
#include "fieldcodec.h"

#include <QIODevice>

#include <cstring>

namespace {

QString withoutPadding(QString text)
{
    qsizetype size = text.size();
    while (size > 0 && text.at(size - 1) == QLatin1Char(' '))
        --size;
    text.truncate(size);
    return text;
}

// How code page 932 stores one character (a surrogate pair counts as one) on its own.
QByteArray storedBytes(const QString& character)
{
    QByteArray bytes = FieldCodec::encode(character);
    qsizetype size = bytes.size();
    while (size > 1 && bytes.at(size - 1) == ' ')
        --size;
    bytes.truncate(size);
    return bytes;
}

} // namespace

static_assert(VerbRecord::RecordLength == 1060);

bool CsvImportPlan::check(QIODevice& device, const QString& firstHeading, int firstRecord, const Progress& progress)
{
    *this = CsvImportPlan();
    m_firstRecord = firstRecord;
    const int room = qMax(0, DataFile::MaxRecords - (firstRecord - 1));
    const QByteArray heading = firstHeading.toUtf8();
    int overLimit = 0;
    int firstOver = 0;
    int lastProgress = 0;
    // Every row is at least 53 bytes of commas and a line end; the pages are touched only as records are stored.
    const qint64 rowsAtMost = device.size() / VerbRecord::FieldCount + 1;
    m_records.reserve(qsizetype(qMin<qint64>(rowsAtMost, room)) * RecordBytes);
    CsvTable table(device);
    const bool whole = table.read([&](int row, const std::vector<QByteArrayView>& fields, qint64 done, qint64 total) {
        if (row == 1 && !fields.empty() && fields.front() == QByteArrayView(heading)) {
            m_header = true;
            return true;
        }
        ++m_rows;
        if (m_rows > room) {
            if (overLimit++ == 0)
                firstOver = row;
        } else {
            storeRow(row, fields);
        }
        if (progress && row - lastProgress >= 1024) {
            lastProgress = row;
            if (!progress(done, total)) {
                m_cancelled = true;
                return false;
            }
        }
        return true;
    });
    m_encoding = table.encoding();
    if (!whole && !m_cancelled)
        m_error = table.errorString();
    if (overLimit > 0) {
        m_problems.push_back({Problem::Kind::OverLimit, firstOver, 0, overLimit, QString()});
        ++m_problemCount;
    }
    return whole;
}

void CsvImportPlan::addProblem(const Problem& problem)
{
    if (m_problemCount++ < MaxListed)
        m_problems.push_back(problem);
}

void CsvImportPlan::storeRow(int row, const std::vector<QByteArrayView>& fields)
{
    const int count = int(fields.size());
    if (count > VerbRecord::FieldCount)
        addProblem({Problem::Kind::TooManyFields, row, 0, count, QString()});
    const qsizetype at = m_records.size();
    m_records.resize(at + RecordBytes);
    char* record = m_records.data() + at;
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        char* out = record + k * VerbRecord::FieldLength;
        if (k < count)
            storeField(row, k, fields[size_t(k)], out);
        else
            std::memset(out, ' ', VerbRecord::FieldLength);
    }
}

void CsvImportPlan::storeField(int row, int column, QByteArrayView utf8, char* out)
{
    qsizetype size = utf8.size();
    while (size > 0 && utf8[size - 1] == ' ')
        --size;
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = uchar(utf8[i]) < 0x80;
    if (ascii) {
        const qsizetype kept = qMin<qsizetype>(size, VerbRecord::FieldLength);
        std::memcpy(out, utf8.data(), size_t(kept));
        std::memset(out + kept, ' ', size_t(VerbRecord::FieldLength - kept));
        if (size > kept) {
            const QString text = withoutPadding(FieldCodec::decode(out, VerbRecord::FieldLength));
            addProblem({Problem::Kind::DoesNotFit, row, column, 0, text});
        }
        return;
    }

    const QString text = QString::fromUtf8(utf8.data(), size);
    FieldCodec::encodeInto(text, out);
    const QString kept = withoutPadding(FieldCodec::decode(out, VerbRecord::FieldLength));
    if (kept == text)
        return;
    // Character by character, as the codec stores them, to tell a cut from a "?".
    int used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const QByteArray bytes = storedBytes(character);
        if (used + bytes.size() > VerbRecord::FieldLength) {
            addProblem({Problem::Kind::DoesNotFit, row, column, 0, kept});
            return;
        }
        used += int(bytes.size());
        if (bytes == "?" && character != QLatin1String("?"))
            addProblem({Problem::Kind::Unstorable, row, column, 0, character});
        i += length - 1;
    }
}
