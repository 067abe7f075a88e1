// SPDX-License-Identifier: GPL-2.0-or-later
#include "verbtable.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

// The file: a header, the verbs' offsets into the verb bytes (one more than verbs, the last its end), the inverse
// entries sorted by form, then the verb bytes. Each verb is its infinitive (length, bytes), then fields 1 to 52 as
// the length they share with the start of the infinitive, the length of the rest and the rest, in UTF-8, the
// field's alternatives separated by '|'. An entry is verb << 16 | alternative << 6 | field.
constexpr QByteArrayView magic = "QVERBS02";
// The checksum at 64 is the header's last field and takes 8 bytes, so the header ends at 72, where
// the offsets begin.
constexpr qsizetype headerSize = 72;
// The 8 bytes of magic and the 8 of the source's size come first, which puts the hash at 16.
constexpr qsizetype hashOffset = 16;
constexpr qsizetype hashSize = 32;
// Four 32-bit numbers fill bytes 48 to 63: the verbs, the entries, the size of the verb bytes and
// the source's rules.
constexpr qsizetype countsOffset = 48;
// The checksum of every other byte of the file, so that a byte damaged anywhere is found before it is used.
constexpr qsizetype checksumOffset = 64;
constexpr char separator = '|';
// An entry keeps ten bits for the alternative, so the numbers 0 to 1023 fit and a field with more
// alternatives cannot be written.
constexpr int maxAlternatives = 1 << 10;
// The verb's number has the upper 16 bits of an entry; write() and open() both refuse this many
// verbs or more.
constexpr quint32 maxVerbs = 1 << 16;

quint32 readU32(const uchar* at)
{
    return qFromLittleEndian<quint32>(at);
}

void appendU32(QByteArray& out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// The filled form comes first and its variants after it, an order find() relies on when it takes
// the first alternative as the field.
QByteArray fieldText(const VerbTable::Verb& verb, int field)
{
    QStringList alternatives{verb.fields[size_t(field)]};
    alternatives += verb.variants[size_t(field)];
    return alternatives.join(QLatin1Char(separator)).toUtf8();
}

// Steps over index separators and cuts at the next one. In "a|b|c", index 1 moves start past the
// separator at 1 to 2, the next separator is at 3, and the view is "b". Too few alternatives give
// an empty view.
QByteArrayView alternative(QByteArrayView text, int index)
{
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.indexOf(separator, start);
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = text.indexOf(separator, start);
    return text.sliced(start, (end < 0 ? text.size() : end) - start);
}

// FNV-1a over 8-byte words: each step is a bijection of the running value, so any one damaged word changes the
// result, and 2 MB take well under a millisecond.
quint64 checksumOf(const uchar* data, qint64 size)
{
    quint64 hash = 14695981039346656037ull;
    // Takes whole words first and then the last few bytes singly. The running hash carries over
    // from one call to the next, so both ranges end in one result.
    const auto add = [&hash](const uchar* from, qint64 count) {
        qint64 i = 0;
        for (; i + 8 <= count; i += 8)
            hash = (hash ^ qFromLittleEndian<quint64>(from + i)) * 1099511628211ull;
        for (; i < count; ++i)
            hash = (hash ^ from[i]) * 1099511628211ull;
    };
    // Bytes 64 to 71 are left out because the result is stored there: writing it must not change
    // what it is computed from.
    add(data, checksumOffset);
    add(data + headerSize, size - headerSize);
    return hash;
}

} // namespace

// Gives 32 bytes, the length write() demands of a source's hash.
QByteArray VerbTable::hashOf(QIODevice& device)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(&device);
    return hash.result();
}

bool VerbTable::write(QIODevice& device, const QList<Verb>& verbs, const Source& source)
{
    if (verbs.size() >= qsizetype(maxVerbs) || source.hash.size() != hashSize)
        return false;
    QList<const Verb*> sorted;
    for (const Verb& verb : verbs)
        sorted << &verb;
    // The order must be that of the UTF-8 bytes, since indexOf() compares those bytes in its
    // binary search.
    const auto key = [](const Verb* verb) { return verb->fields[0].toUtf8(); };
    std::sort(sorted.begin(), sorted.end(), [&](const Verb* a, const Verb* b) { return key(a) < key(b); });

    QByteArray offsets;
    QByteArray bytes;
    // Each form with its packed entry. The form is needed only for sorting; the file gets the
    // number alone, and entryForm() finds the text again through it.
    std::vector<std::pair<QByteArray, quint32>> entries;
    for (quint32 v = 0; v < quint32(sorted.size()); ++v) {
        const Verb& verb = *sorted[v];
        appendU32(offsets, quint32(bytes.size()));
        const QByteArray infinitive = verb.fields[0].toUtf8();
        // The length has one byte, hence the limit of 255. A separator inside the infinitive would
        // make find() split it into alternatives.
        if (infinitive.isEmpty() || infinitive.size() > 255 || infinitive.contains(separator))
            return false;
        bytes += char(infinitive.size());
        bytes += infinitive;
        // The infinitive itself is stored once, in front, and field 0 gets no inverse entry.
        for (int field = 1; field < FieldLayout::FieldCount; ++field) {
            // A field whose first form is empty is stored as empty text, and its variants are not
            // written.
            const QByteArray text = verb.fields[size_t(field)].isEmpty() ? QByteArray() : fieldText(verb, field);
            qsizetype shared = 0;
            // For the infinitive parlare and the text parlo, four bytes are shared, so the field
            // is stored as 4, 1 and "o".
            while (shared < text.size() && shared < infinitive.size() && shared < 255 &&
                   text[shared] == infinitive[shared])
                ++shared;
            // Never half a character: a cut inside a UTF-8 sequence moves back to its start.
            while (shared > 0 && shared < text.size() && (uchar(text[shared]) & 0xC0) == 0x80)
                --shared;
            const QByteArray rest = text.sliced(shared);
            if (rest.size() > 255)
                return false;
            bytes += char(shared);
            bytes += char(rest.size());
            bytes += rest;
            const QList<QByteArray> alternatives = text.isEmpty() ? QList<QByteArray>() : text.split(separator);
            if (alternatives.size() > maxAlternatives)
                return false;
            // k must be the position alternative() counts to, so an empty alternative makes no
            // entry but keeps its number. Verb 3, alternative 1, field 5 packs to 196608 + 64 + 5
            // = 196677.
            for (int k = 0; k < int(alternatives.size()); ++k) {
                if (!alternatives[k].isEmpty())
                    entries.emplace_back(alternatives[k], v << 16 | quint32(k) << 6 | quint32(field));
            }
        }
    }
    // The extra offset is the end of the last verb, which verbBytes() reads at index + 1.
    appendU32(offsets, quint32(bytes.size()));
    // Equal forms are ordered by their packed number, so they stand together, by verb, then
    // alternative, then field.
    std::sort(entries.begin(), entries.end());

    QByteArray header(headerSize, '\0');
    header.replace(0, magic.size(), magic.toByteArray());
    qToLittleEndian<quint64>(quint64(source.size), header.data() + magic.size());
    header.replace(hashOffset, hashSize, source.hash);
    qToLittleEndian<quint32>(quint32(sorted.size()), header.data() + countsOffset);
    qToLittleEndian<quint32>(quint32(entries.size()), header.data() + countsOffset + 4);
    qToLittleEndian<quint32>(quint32(bytes.size()), header.data() + countsOffset + 8);
    qToLittleEndian<quint32>(source.rules, header.data() + countsOffset + 12);
    QByteArray file = header + offsets;
    file.reserve(file.size() + qsizetype(entries.size()) * 4 + bytes.size());
    for (const auto& entry : entries)
        appendU32(file, entry.second);
    file += bytes;
    // Done last, when all the other bytes are in place.
    qToLittleEndian<quint64>(checksumOf(reinterpret_cast<const uchar*>(file.constData()), file.size()),
                             file.data() + checksumOffset);
    return device.write(file) == file.size();
}

void VerbTable::seal(QByteArray& bytes)
{
    if (bytes.size() < headerSize)
        return;
    qToLittleEndian<quint64>(checksumOf(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()),
                             bytes.data() + checksumOffset);
}

// With the data gone and the counts at zero, the lookups search an empty range and find nothing.
void VerbTable::close()
{
    m_data = nullptr;
    m_verbCount = m_entryCount = m_blobSize = 0;
    if (m_file.isOpen())
        m_file.close();
}

// An open table is closed first, and m_data is set only after the last check, so a failed open
// leaves isOpen() false.
bool VerbTable::open(const QString& path)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    m_size = m_file.size();
    // A file shorter than the header is not mapped, which keeps the reads of the magic and the
    // counts within it.
    const uchar* data = m_size >= headerSize ? m_file.map(0, m_size) : nullptr;
    if (!data || QByteArrayView(data, magic.size()) != magic) {
        m_error = QStringLiteral("not a verb table");
        m_file.close();
        return false;
    }
    m_verbCount = readU32(data + countsOffset);
    m_entryCount = readU32(data + countsOffset + 4);
    m_blobSize = readU32(data + countsOffset + 8);
    // Reckoned in 64 bits so that large counts cannot wrap round. Two verbs, three entries and 100
    // verb bytes make 72 + 12 + 12 + 100 = 196.
    const quint64 expected =
        quint64(headerSize) + 4 * (quint64(m_verbCount) + 1) + 4 * quint64(m_entryCount) + m_blobSize;
    if (m_verbCount >= maxVerbs || expected != quint64(m_size)) {
        m_error = QStringLiteral("the verb table is cut short or too long");
        m_file.close();
        return false;
    }
    if (checksumOf(data, m_size) != qFromLittleEndian<quint64>(data + checksumOffset)) {
        m_error = QStringLiteral("the verb table is damaged");
        m_file.close();
        return false;
    }
    m_data = data;
    m_error.clear();
    return true;
}

VerbTable::Source VerbTable::source() const
{
    if (!m_data)
        return {};
    return {qint64(qFromLittleEndian<quint64>(m_data + magic.size())),
            QByteArray(reinterpret_cast<const char*>(m_data + hashOffset), hashSize),
            readU32(m_data + countsOffset + 12)};
}

// The bytes run from this verb's offset to the next one's. Reading index + 1 is within the offsets
// because there is one more of them than verbs.
QByteArrayView VerbTable::verbBytes(quint32 index) const
{
    if (!m_data || index >= m_verbCount)
        return {};
    const uchar* offsets = m_data + headerSize;
    const quint32 start = readU32(offsets + 4 * index);
    const quint32 end = readU32(offsets + 4 * (index + 1));
    if (start > end || end > m_blobSize)
        return {};
    const uchar* blob = offsets + 4 * (quint64(m_verbCount) + 1) + 4 * quint64(m_entryCount);
    return QByteArrayView(blob + start, end - start);
}

QByteArrayView VerbTable::infinitiveBytes(quint32 index) const
{
    const QByteArrayView bytes = verbBytes(index);
    if (bytes.isEmpty() || uchar(bytes[0]) + 1 > bytes.size())
        return {};
    return bytes.sliced(1, uchar(bytes[0]));
}

// Fields vary in length, so the walk starts after the infinitive and steps over each field before
// the wanted one. A field stored empty gives an empty array; nullopt means the bytes do not hold
// it.
std::optional<QByteArray> VerbTable::fieldBytes(quint32 index, int field) const
{
    const QByteArrayView bytes = verbBytes(index);
    const QByteArrayView infinitive = infinitiveBytes(index);
    if (infinitive.isEmpty())
        return std::nullopt;
    if (field == 0)
        return infinitive.toByteArray();
    qsizetype at = 1 + infinitive.size();
    for (int f = 1; f < FieldLayout::FieldCount; ++f) {
        if (at + 2 > bytes.size())
            return std::nullopt;
        const int shared = uchar(bytes[at]);
        const int rest = uchar(bytes[at + 1]);
        // Both lengths are checked before use: the shared part must lie in the infinitive and the
        // rest in this verb's bytes.
        if (shared > infinitive.size() || at + 2 + rest > bytes.size())
            return std::nullopt;
        if (f == field)
            return infinitive.first(shared).toByteArray() + bytes.sliced(at + 2, rest).toByteArray();
        at += 2 + rest;
    }
    return std::nullopt;
}

QString VerbTable::infinitive(int index) const
{
    return QString::fromUtf8(infinitiveBytes(quint32(index)));
}

QStringList VerbTable::infinitivesEndingIn(const QString& end) const
{
    const QByteArray bytes = end.toUtf8();
    QStringList infinitives;
    for (quint32 index = 0; index < m_verbCount; ++index) {
        const QByteArrayView infinitive = infinitiveBytes(index);
        if (infinitive.size() > bytes.size() && infinitive.endsWith(bytes))
            infinitives << QString::fromUtf8(infinitive);
    }
    return infinitives;
}

// Finds the first infinitive not less than the key, then tests it for equality. An unreadable verb
// counts as an empty infinitive.
std::optional<quint32> VerbTable::indexOf(const QString& infinitive) const
{
    const QByteArray key = infinitive.toUtf8();
    quint32 low = 0;
    quint32 high = m_verbCount;
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        if (infinitiveBytes(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low >= m_verbCount || infinitiveBytes(low) != key)
        return std::nullopt;
    return low;
}

bool VerbTable::contains(const QString& infinitive) const
{
    return indexOf(infinitive).has_value();
}

std::optional<VerbTable::Verb> VerbTable::find(const QString& infinitive) const
{
    const auto index = indexOf(infinitive);
    if (!index)
        return std::nullopt;
    const quint32 low = *index;
    Verb verb;
    for (int field = 0; field < FieldLayout::FieldCount; ++field) {
        const auto text = fieldBytes(low, field);
        if (!text)
            return std::nullopt;
        if (text->isEmpty())
            continue;
        QStringList alternatives = QString::fromUtf8(*text).split(QLatin1Char(separator));
        verb.fields[size_t(field)] = alternatives.takeFirst();
        verb.variants[size_t(field)] = alternatives;
    }
    return verb;
}

// Takes the entry apart as write() packed it: verb above bit 16, ten bits of alternative, six of
// field.
std::optional<QByteArray> VerbTable::entryForm(quint32 entry) const
{
    const auto text = fieldBytes(entry >> 16, int(entry & 0x3F));
    if (!text)
        return std::nullopt;
    return alternative(*text, int(entry >> 6 & 0x3FF)).toByteArray();
}

// The form asked for is trimmed, lowered and composed, but the stored ones are compared as they
// are, so only forms stored in lower case and composed can match.
QList<VerbTable::Place> VerbTable::recognise(const QString& form) const
{
    if (!m_data)
        return {};
    const QByteArray key = form.trimmed().toLower().normalized(QString::NormalizationForm_C).toUtf8();
    if (key.isEmpty())
        return {};
    const uchar* entries = m_data + headerSize + 4 * (quint64(m_verbCount) + 1);
    quint32 low = 0;
    quint32 high = m_entryCount;
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        // Ends at the first entry whose form is not less than the key; an unreadable entry sorts
        // as empty.
        if (entryForm(readU32(entries + 4 * middle)).value_or(QByteArray()) < key)
            low = middle + 1;
        else
            high = middle;
    }
    QList<Place> places;
    for (quint32 i = low; i < m_entryCount; ++i) {
        const quint32 entry = readU32(entries + 4 * i);
        if (entryForm(entry) != key)
            break;
        const Place place{infinitive(int(entry >> 16)), int(entry & 0x3F)};
        // A form that stands twice in one field of a verb is told once.
        if (!places.contains(place))
            places << place;
    }
    return places;
}
