// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvimportplan.h"

#include "datafile.h"
#include "fieldcodec.h"

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <utility>

namespace {

// A field's bytes without the spaces that fill it: what two records with one infinitive share.
QByteArray storedText(const char* field)
{
    return VerbRecord::bytesWithoutPadding(QByteArrayView(field, VerbRecord::FieldLength)).toByteArray();
}

// How code page 932 stores one character (a surrogate pair counts as one) on its own.
QByteArray storedBytes(const QString& character)
{
    // A space stands for itself: one byte of the padding is kept.
    const QByteArray bytes = FieldCodec::encode(character);
    return bytes.left(qMax<qsizetype>(1, VerbRecord::bytesWithoutPadding(bytes).size()));
}

// Nearly every field of an Italian table is a few ASCII letters: such a field, padded with spaces, is its record
// bytes. It is put together and checked eight bytes at a time; false, with nothing stored, for any other field.
bool storeShortAscii(QByteArrayView field, char* out)
{
    constexpr quint64 Ones = 0x0101010101010101ull;
    constexpr quint64 Highs = 0x8080808080808080ull;
    if (field.size() > VerbRecord::FieldLength)
        return false;
    char staged[24];
    std::memset(staged, ' ', sizeof staged);
    if (!field.isEmpty())
        std::memcpy(staged, field.data(), size_t(field.size()));
    quint64 high = 0;
    quint64 zero = 0;
    for (int i = 0; i < 24; i += 8) {
        quint64 eight;
        std::memcpy(&eight, staged + i, 8);
        high |= eight;
        // Nonzero exactly when a byte of the word is NUL.
        zero |= (eight - Ones) & ~eight & Highs;
    }
    if ((high & Highs) != 0 || zero != 0)
        return false;
    std::memcpy(out, staged, VerbRecord::FieldLength);
    return true;
}

// The records of 32767 rows fill 35 MB: in huge pages, where the system lends them to whoever asks, that is
// seventeen page faults instead of eight thousand, a fifth of the check's time.
void adviseHugePages(QByteArray& buffer)
{
    constexpr quintptr HugePage = quintptr(2) << 20;
    const auto start = reinterpret_cast<quintptr>(buffer.data());
    const quintptr begin = (start + HugePage - 1) & ~(HugePage - 1);
    const quintptr end = (start + quintptr(buffer.capacity())) & ~(HugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

// What FieldCodec stores for each character of the Basic Multilingual Plane, asked once per character met: a field
// that fits and holds no "?" is then put together without converting anything.
class CsvImportPlan::CharacterBytes {
public:
    // At most two bytes for a character; size 1 or 2 also marks the entry as asked.
    struct Bytes {
        // 0 until asked.
        quint8 size = 0;
        bool unstorable = false;
        char bytes[2] = {};
    };

    const Bytes& operator[](char16_t c)
    {
        Bytes& entry = m_table[c];
        if (entry.size == 0) {
            const QByteArray stored = FieldCodec::encode(QString(QChar(c)));
            // The codec pads with spaces, so a space in second place means a one-byte character.
            entry.size = stored.at(1) == ' ' ? 1 : 2;
            // A "?" stored for any other character means the code page has none for it.
            entry.unstorable = entry.size == 1 && stored.at(0) == '?' && c != u'?';
            std::memcpy(entry.bytes, stored.constData(), entry.size);
        }
        return entry;
    }

private:
    // One entry for each char16_t value, so the index needs no range check.
    std::vector<Bytes> m_table = std::vector<Bytes>(0x10000);
};

// These are defined here because unique_ptr needs the complete CharacterBytes to destroy it.
CsvImportPlan::CsvImportPlan() = default;
CsvImportPlan::~CsvImportPlan() = default;
CsvImportPlan::CsvImportPlan(CsvImportPlan&&) noexcept = default;
CsvImportPlan& CsvImportPlan::operator=(CsvImportPlan&&) noexcept = default;

// RecordBytes in the header is a bare 1060; this stops the build if the record layout moves away
// from it.
static_assert(VerbRecord::RecordLength == 1060);

bool CsvImportPlan::check(QIODevice& device, const QString& firstHeading, int firstRecord, const Progress& progress)
{
    *this = CsvImportPlan();
    m_characters = std::make_unique<CharacterBytes>();
    m_firstRecord = firstRecord;
    const int room = qMax(0, DataFile::MaxRecords - (firstRecord - 1));
    const QByteArray heading = firstHeading.toUtf8();
    int overLimit = 0;
    int firstOver = 0;
    int lastProgress = 0;
    // Every row is at least 53 bytes of commas and a line end; the pages are touched only as records are stored.
    const qint64 rowsAtMost = qMin(device.size(), CsvTable::MaxBytes) / VerbRecord::FieldCount + 1;
    m_records.reserve(qsizetype(qMin<qint64>(rowsAtMost, room)) * RecordBytes);
    adviseHugePages(m_records);
    CsvTable table(device);
    const auto reading = [&](qint64 done, qint64 total) {
        m_cancelled = progress && !progress(done, total);
        return !m_cancelled;
    };
    bool whole = table.read(
        [&](int row, const std::vector<QByteArrayView>& fields, qint64 done, qint64 total) {
            if (row == 1 && !fields.empty() && fields.front() == QByteArrayView(heading)) {
                m_header = true;
                return true;
            }
            ++m_rows;
            if (m_rows > room) {
                if (overLimit++ == 0)
                    firstOver = row;
            } else {
                storeRow(row, fields, table.rowInvalidBytes());
            }
            if (progress && row - lastProgress >= 1024) {
                lastProgress = row;
                return reading(done, total);
            }
            return true;
        },
        reading);
    m_encoding = table.encoding();
    m_characters.reset();
    if (!whole && !m_cancelled)
        m_error = table.errorString();
    // The field would hold every line after it: nothing of such a table is taken.
    if (whole && table.openQuoteRow() > 0) {
        whole = false;
        m_error = QCoreApplication::translate("Messages", "%1 行目で始まる引用符が閉じていません。")
                      .arg(table.openQuoteRow());
    }
    if (overLimit > 0) {
        m_problems.push_back({Problem::Kind::OverLimit, firstOver, 0, overLimit, QString()});
        ++m_problemCount;
    }
    return whole;
}

void CsvImportPlan::addProblem(const Problem& problem)
{
    // The count before the increment is compared: the 10000th problem is still listed, the next
    // only counted.
    if (m_problemCount++ < MaxListed)
        m_problems.push_back(problem);
}

void CsvImportPlan::storeRow(int row, const std::vector<QByteArrayView>& fields, int invalidBytes)
{
    const int count = int(fields.size());
    m_rowInvalidBytes = invalidBytes;
    if (invalidBytes > 0)
        addProblem({Problem::Kind::InvalidBytes, row, 0, invalidBytes, QString()});
    if (count > VerbRecord::FieldCount)
        addProblem({Problem::Kind::TooManyFields, row, 0, count, QString()});
    const qsizetype at = m_records.size();
    m_records.resize(at + RecordBytes);
    char* record = m_records.data() + at;
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        char* out = record + k * VerbRecord::FieldLength;
        if (k < count) {
            const QByteArrayView field = CsvTable::withoutFormulaMark(fields[size_t(k)]);
            if (storeShortAscii(field, out))
                continue;
            const bool nul = !field.isEmpty() && std::memchr(field.data(), '\0', size_t(field.size()));
            if (nul)
                addProblem({Problem::Kind::NulBytes, row, k, 0, QString()});
            storeField(row, k, field, out);
            // Reported as spaces, so stored as spaces: no NUL byte of a CSV reaches the file.
            if (nul)
                std::replace(out, out + VerbRecord::FieldLength, '\0', ' ');
        } else
            std::memset(out, ' ', VerbRecord::FieldLength);
    }
}

void CsvImportPlan::storeField(int row, int column, QByteArrayView utf8, char* out)
{
    const qsizetype size = VerbRecord::bytesWithoutPadding(utf8).size();
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = uchar(utf8[i]) < 0x80;
    if (ascii) {
        const qsizetype kept = qMin<qsizetype>(size, VerbRecord::FieldLength);
        std::memcpy(out, utf8.data(), size_t(kept));
        std::memset(out + kept, ' ', size_t(VerbRecord::FieldLength - kept));
        if (size > kept) {
            const QString text = VerbRecord::withoutPadding(FieldCodec::decode(out, VerbRecord::FieldLength));
            addProblem({Problem::Kind::DoesNotFit, row, column, 0, text});
        }
        return;
    }

    // The codec's bytes character by character, as long as every character fits whole and none becomes "?"; the
    // text is valid UTF-8.
    const auto* p = reinterpret_cast<const uchar*>(utf8.data());
    const auto* const end = p + size;
    int used = 0;
    while (p < end) {
        char32_t c = *p;
        int length = 1;
        if (c >= 0xF0)
            break;
        if (c >= 0xE0) {
            c = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            length = 3;
        } else if (c >= 0xC0) {
            c = ((c & 0x1F) << 6) | (p[1] & 0x3F);
            length = 2;
        }
        if (c < 0x80) {
            if (used == VerbRecord::FieldLength)
                break;
            out[used++] = char(c);
        } else {
            const CharacterBytes::Bytes& bytes = (*m_characters)[char16_t(c)];
            if (bytes.unstorable || used + bytes.size > VerbRecord::FieldLength)
                break;
            std::memcpy(out + used, bytes.bytes, bytes.size);
            used += bytes.size;
        }
        p += length;
    }
    if (p == end) {
        std::memset(out + used, ' ', size_t(VerbRecord::FieldLength - used));
        return;
    }
    describeField(row, column, QByteArrayView(utf8.data(), size), out);
}

void CsvImportPlan::describeField(int row, int column, QByteArrayView utf8, char* out)
{
    const QString text = QString::fromUtf8(utf8);
    FieldCodec::encodeInto(text, out);
    const QString kept = VerbRecord::withoutPadding(FieldCodec::decode(out, VerbRecord::FieldLength));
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
        // A byte that could not be read has been reported with its row.
        const bool unread = m_rowInvalidBytes > 0 && character == QChar(QChar::ReplacementCharacter);
        if (bytes == "?" && character != QLatin1String("?") && !unread)
            addProblem({Problem::Kind::Unstorable, row, column, 0, character});
        i += length - 1;
    }
}

bool CsvImportPlan::compareWithStored(const StoredRecords& stored)
{
    m_matched = false;
    m_newRecords.clear();
    m_overwrites.clear();
    m_changes.clear();
    m_changedRecords = 0;
    const int count = recordCount();
    const char* const rows = m_records.constData();
    const auto row = [rows](int i) { return rows + qsizetype(i) * RecordBytes; };
    // Each infinitive's first stored record, and the bytes it holds now.
    struct Stored {
        int number = 0;
        QByteArray bytes;
    };
    QHash<QByteArray, Stored> wanted;
    for (int i = 0; i < count; ++i) {
        const QByteArray infinitive = storedText(row(i));
        if (!infinitive.isEmpty())
            wanted.insert(infinitive, Stored());
    }
    if (!wanted.isEmpty()) {
        const bool read = stored([&](int number, const char* bytes) {
            const auto found = wanted.find(storedText(bytes));
            if (found != wanted.end() && found->number == 0)
                *found = {number, QByteArray(bytes, RecordBytes)};
        });
        if (!read)
            return false;
    }

    // Each named record as the rows leave it, in the order of its first row; bytes shares before's until a row
    // writes something else into it.
    struct Written {
        int number;
        QByteArray before;
        QByteArray bytes;
        std::vector<int> rows;
    };
    std::vector<Written> written;
    // Where each record is in written: an exported file read back names every record.
    QHash<int, size_t> positions;
    for (int i = 0; i < count; ++i) {
        const auto found = wanted.find(storedText(row(i)));
        if (found == wanted.end() || found->number == 0) {
            if (m_matched)
                m_newRecords.append(row(i), RecordBytes);
            continue;
        }
        if (!m_matched) {
            // Every row before the first that names a record is new.
            m_matched = true;
            m_newRecords.reserve(qsizetype(count - 1) * RecordBytes);
            m_newRecords.append(rows, qsizetype(i) * RecordBytes);
        }
        auto at = positions.constFind(found->number);
        if (at == positions.constEnd()) {
            at = positions.insert(found->number, written.size());
            const QByteArray before = std::exchange(found->bytes, QByteArray());
            written.push_back({found->number, before, before, {}});
        }
        Written& record = written[*at];
        record.rows.push_back(i);
        for (int f = 0; f < VerbRecord::FieldCount; ++f) {
            const qsizetype offset = qsizetype(f) * VerbRecord::FieldLength;
            const char* field = row(i) + offset;
            if (std::any_of(field, field + VerbRecord::FieldLength, [](char c) { return c != ' '; }) &&
                std::memcmp(record.bytes.constData() + offset, field, VerbRecord::FieldLength) != 0)
                record.bytes.replace(offset, VerbRecord::FieldLength, field, VerbRecord::FieldLength);
        }
    }

    // The rows of each record that changes, by row.
    std::vector<Overwrite> changing;
    for (const Written& record : written) {
        if (record.bytes.constData() == record.before.constData() ||
            std::memcmp(record.before.constData(), record.bytes.constData(), RecordBytes) == 0)
            continue;
        for (int f = 0; f < VerbRecord::FieldCount; ++f) {
            const qsizetype offset = qsizetype(f) * VerbRecord::FieldLength;
            const char* was = record.before.constData() + offset;
            const char* now = record.bytes.constData() + offset;
            if (std::memcmp(was, now, VerbRecord::FieldLength) != 0)
                m_changes.push_back({record.number, f, QByteArray(was, VerbRecord::FieldLength),
                                     QByteArray(now, VerbRecord::FieldLength)});
        }
        ++m_changedRecords;
        for (const int i : record.rows)
            changing.push_back({record.number, i});
    }
    std::sort(changing.begin(), changing.end(), [](const Overwrite& a, const Overwrite& b) { return a.row < b.row; });
    m_overwrites = std::move(changing);
    return true;
}
