// SPDX-License-Identifier: GPL-2.0-or-later
#include "recordsearch.h"

#include "fieldfolding.h"
#include "searchfolding.h"
#include "verbcollection.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr int Fields = VerbRecord::FieldCount;

// Whether the text folds to itself (small ASCII letters and signs), so that its shown text need not be kept.
bool foldsToItself(QStringView text)
{
    if (text.isEmpty())
        return true;
    if (text.front() == u' ' || text.back() == u' ')
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F || (u >= u'A' && u <= u'Z'))
            return false;
    }
    return true;
}

// The NUL bytes between from and to, eight bytes at a time: this is most of a search's walk over the blocks.
qsizetype countNuls(const char* from, const char* to)
{
    constexpr quint64 Low7 = 0x7F7F7F7F7F7F7F7FULL;
    qsizetype count = 0;
    for (; to - from >= 8; from += 8) {
        quint64 word;
        std::memcpy(&word, from, sizeof word);
        // One in the low bit of each byte that is zero, then the bytes summed into the top one.
        const quint64 zeros = (~(((word & Low7) + Low7) | word | Low7)) >> 7;
        count += qsizetype((zeros * 0x0101010101010101ULL) >> 56);
    }
    for (; from < to; ++from)
        count += *from == '\0';
    return count;
}

// A record the file does not hold: spaces, as a read past its end gives.
const std::array<char, VerbRecord::RecordLength>& blankRecord()
{
    static const std::array<char, VerbRecord::RecordLength> blank = [] {
        std::array<char, VerbRecord::RecordLength> bytes;
        bytes.fill(' ');
        return bytes;
    }();
    return blank;
}

} // namespace

RecordSearch::RecordSearch(StoredRecords stored, std::function<int()> storedCount, QObject* parent)
    : QObject(parent), m_stored(std::move(stored)), m_storedCount(std::move(storedCount))
{
}

RecordSearch::RecordSearch(StoredBytes stored, std::function<int()> storedCount, QObject* parent)
    : QObject(parent), m_storedBytes(std::move(stored)), m_storedCount(std::move(storedCount))
{
}

RecordSearch::RecordSearch(VerbCollection& records, QObject* parent)
    : RecordSearch(
          StoredBytes([&records](const VisitBytes& visit) { return records.visitRecordBytes(1, visit); }),
          [&records] { return int(records.recordCount()); }, parent)
{
    connect(&records, &VerbCollection::saved, this, &RecordSearch::recordSaved);
    connect(&records, &VerbCollection::overwritten, this, &RecordSearch::recordSaved);
    connect(&records, &VerbCollection::appended, this, &RecordSearch::readAgain);
    connect(&records, &VerbCollection::removed, this, &RecordSearch::readAgain);
    connect(&records, &VerbCollection::restored, this, &RecordSearch::readAgain);
    connect(&records, &VerbCollection::reloaded, this, &RecordSearch::readAgain);
}

RecordSearch::Run RecordSearch::start(const QString& query, Card card)
{
    QByteArray needle = SearchFolding::fold(query);
    if (!needle.isEmpty() && needsReading())
        build();
    return Run(*this, std::move(needle), std::move(card));
}

int RecordSearch::findInfinitive(const QString& infinitive, Card card)
{
    Run run = start(infinitive, std::move(card));
    while (!run.step(int(m_blocks.size()))) {
    }
    // Whole-field matches come first, and among them those of the infinitive by record number.
    for (const Row& row : run.results().rows) {
        if (row.rank != Rank::Whole)
            break;
        if (row.field == VerbRecord::index(VerbRecord::Field::Infinitive))
            return row.number;
    }
    return 0;
}

void RecordSearch::prepare()
{
    if (needsReading())
        build();
}

void RecordSearch::build()
{
    m_blocks.clear();
    m_blocks.reserve(size_t(m_storedCount() / BlockRecords + 1));
    m_recordCount = 0;
    // Records come in order from 1; a gap would be a fault of the reader, and is filled with empty records.
    if (m_storedBytes) {
        m_storedBytes([this](int number, const char* bytes) {
            while (m_recordCount < number - 1)
                appendRecordBytes(blankRecord().data());
            appendRecordBytes(bytes);
            return true;
        });
    } else {
        m_stored([this](int number, const VerbRecord& record) {
            while (m_recordCount < number - 1)
                appendRecord(VerbRecord());
            appendRecord(record);
            return true;
        });
    }
    for (Block& block : m_blocks) {
        block.folded.squeeze();
        block.shown.squeeze();
    }
    m_built = true;
    m_stale = false;
    ++m_generation;
}

RecordSearch::Block& RecordSearch::blockForNext()
{
    if (m_blocks.empty() || m_blocks.back().count() == BlockRecords) {
        // The block before is the best guess of this one's size: growing it record by record copies it over again.
        const qsizetype folded = m_blocks.empty() ? 0 : m_blocks.back().folded.size();
        const qsizetype shown = m_blocks.empty() ? 0 : m_blocks.back().shown.size();
        m_blocks.emplace_back();
        Block& block = m_blocks.back();
        block.folded.reserve(folded + folded / 16);
        block.shown.reserve(shown + shown / 16);
        block.foldedStart.reserve(BlockRecords);
        block.differs.reserve(BlockRecords);
        block.shownStart.reserve(BlockRecords);
    }
    return m_blocks.back();
}

void RecordSearch::appendRecord(const VerbRecord& record)
{
    appendRecordTo(blockForNext(), record);
    ++m_recordCount;
}

void RecordSearch::appendRecordBytes(const char* bytes)
{
    appendRecordBytesTo(blockForNext(), bytes);
    ++m_recordCount;
}

void RecordSearch::appendRecordTo(Block& block, const VerbRecord& record)
{
    block.foldedStart.push_back(quint32(block.folded.size()));
    block.shownStart.push_back(quint32(block.shown.size()));
    quint64 differs = 0;
    for (int f = 0; f < Fields; ++f) {
        const QStringView text = VerbRecord::withoutPadding(QStringView(record.field(f)));
        const qsizetype start = block.folded.size();
        const qsizetype length = SearchFolding::foldInto(text, block.folded);
        block.folded.append('\0');
        if (foldsToItself(text))
            continue;
        const QByteArray shown = text.trimmed().toUtf8();
        if (shown.size() == length &&
            std::memcmp(shown.constData(), block.folded.constData() + start, size_t(length)) == 0)
            continue;
        differs |= quint64(1) << f;
        block.shown.append(shown);
        block.shown.append('\0');
    }
    block.differs.push_back(differs);
}

void RecordSearch::appendRecordBytesTo(Block& block, const char* bytes)
{
    block.foldedStart.push_back(quint32(block.folded.size()));
    block.shownStart.push_back(quint32(block.shown.size()));
    // The record's texts gathered first, so each block grows once a record.
    char folded[Fields * (FieldFolding::MaxBytes + 1)];
    char shown[Fields * (FieldFolding::MaxBytes + 1)];
    char* foldedEnd = folded;
    char* shownEnd = shown;
    quint64 differs = 0;
    for (int f = 0; f < Fields; ++f) {
        int shownSize;
        foldedEnd += FieldFolding::fold(bytes + f * VerbRecord::FieldLength, foldedEnd, shownEnd, &shownSize);
        *foldedEnd++ = '\0';
        if (shownSize < 0)
            continue;
        differs |= quint64(1) << f;
        shownEnd += shownSize;
        *shownEnd++ = '\0';
    }
    block.folded.append(folded, foldedEnd - folded);
    block.shown.append(shown, shownEnd - shown);
    block.differs.push_back(differs);
}

void RecordSearch::readAgain()
{
    // A removal followed by an append keeps the count, so the count alone cannot tell.
    m_stale = true;
}

void RecordSearch::recordSaved(int number, const VerbRecord& record, const StoredRecord& written)
{
    Q_UNUSED(record);
    if (!m_built || number < 1)
        return;
    // Read as a read of the file reads them: a field left as it was keeps the bytes it was read from, and an edited
    // one is found as the codec cut or wrote it.
    if (number > m_recordCount) {
        while (m_recordCount < number - 1)
            appendRecordBytes(blankRecord().data());
        appendRecordBytes(written.bytes.data());
    } else {
        replaceRecord(number, written.bytes.data());
    }
    ++m_generation;
}

void RecordSearch::replaceRecord(int number, const char* bytes)
{
    Block& block = m_blocks[size_t((number - 1) / BlockRecords)];
    const int i = (number - 1) % BlockRecords;
    Block one;
    appendRecordBytesTo(one, bytes);

    const auto splice = [](QByteArray& bytes, qsizetype from, qsizetype to, const QByteArray& with) {
        bytes.replace(from, to - from, with);
        bytes.squeeze();
    };
    const bool last = i + 1 == block.count();
    const qsizetype foldedFrom = block.foldedStart[size_t(i)];
    const qsizetype foldedTo = last ? block.folded.size() : qsizetype(block.foldedStart[size_t(i) + 1]);
    const qsizetype shownFrom = block.shownStart[size_t(i)];
    const qsizetype shownTo = last ? block.shown.size() : qsizetype(block.shownStart[size_t(i) + 1]);
    splice(block.folded, foldedFrom, foldedTo, one.folded);
    splice(block.shown, shownFrom, shownTo, one.shown);
    const qsizetype foldedShift = one.folded.size() - (foldedTo - foldedFrom);
    const qsizetype shownShift = one.shown.size() - (shownTo - shownFrom);
    for (int k = i + 1; k < block.count(); ++k) {
        block.foldedStart[size_t(k)] = quint32(block.foldedStart[size_t(k)] + foldedShift);
        block.shownStart[size_t(k)] = quint32(block.shownStart[size_t(k)] + shownShift);
    }
    block.differs[size_t(i)] = one.differs.front();
}

QString RecordSearch::text(int number, int field) const
{
    if (!m_built || number < 1 || number > m_recordCount || field < 0 || field >= Fields)
        return QString();
    const Block& block = m_blocks[size_t((number - 1) / BlockRecords)];
    const int i = (number - 1) % BlockRecords;
    const quint64 differs = block.differs[size_t(i)];
    if (differs & (quint64(1) << field)) {
        const char* entry = block.shown.constData() + block.shownStart[size_t(i)];
        for (int k = std::popcount(differs & ((quint64(1) << field) - 1)); k > 0; --k)
            entry += std::strlen(entry) + 1;
        return QString::fromUtf8(entry);
    }
    const char* entry = block.folded.constData() + block.foldedStart[size_t(i)];
    for (int f = 0; f < field; ++f)
        entry += std::strlen(entry) + 1;
    return QString::fromUtf8(entry);
}

RecordSearch::Run::Run(RecordSearch& search, QByteArray needle, Card card)
    : m_search(search), m_needle(std::move(needle)), m_card(std::move(card))
{
    restart();
    if (m_needle.isEmpty())
        finish();
}

void RecordSearch::Run::restart()
{
    m_generation = m_search.m_generation;
    m_nextBlock = 0;
    m_found = Found();
}

bool RecordSearch::Run::step(int blocks)
{
    if (m_finished)
        return true;
    // A save between two slices changed the blocks behind what was already searched.
    if (m_generation != m_search.m_generation)
        restart();
    const int end = m_nextBlock + qMin(blocks, int(m_search.m_blocks.size()) - m_nextBlock);
    for (; m_nextBlock < end; ++m_nextBlock)
        scanBlock(m_nextBlock);
    if (m_nextBlock == int(m_search.m_blocks.size()))
        finish();
    return m_finished;
}

void RecordSearch::Run::Found::add(Rank rank, int number, int field)
{
    auto& list = hits[size_t(rank)];
    if (int(list.size()) < MaxRows)
        list.push_back({number, field});
    ++counts[size_t(rank)];
}

void RecordSearch::Run::scanBlock(int index)
{
    const Block& block = m_search.m_blocks[size_t(index)];
    const char* const end = block.folded.constData() + block.folded.size();
    const char* const needle = m_needle.constData();
    const size_t needleSize = size_t(m_needle.size());
    const int firstNumber = index * BlockRecords + 1;

    // from is always the start of field number field (counted from the block's first).
    const char* from = block.folded.constData();
    int field = 0;
    while (from < end) {
        const char* hit = static_cast<const char*>(memmem(from, size_t(end - from), needle, needleSize));
        if (!hit)
            break;
        // The needle holds no NUL, so the hit lies inside one field: the NULs before it count the fields passed.
        // Fields are short, and with a short query hits are dense: plain loops beat calls here.
        field += int(countNuls(from, hit));
        const char* fieldStart = hit;
        while (fieldStart > from && fieldStart[-1] != '\0')
            --fieldStart;
        // Every field ends with its NUL.
        const char* fieldEnd = hit + needleSize;
        while (*fieldEnd != '\0')
            ++fieldEnd;
        const int number = firstNumber + field / Fields;
        if (number != m_card.number) {
            const Rank rank = hit != fieldStart                             ? Rank::Inside
                              : size_t(fieldEnd - fieldStart) == needleSize ? Rank::Whole
                                                                            : Rank::Start;
            m_found.add(rank, number, field % Fields);
        }
        from = fieldEnd + 1;
        ++field;
    }
}

void RecordSearch::Run::finish()
{
    m_finished = true;
    m_results = Results();
    std::array<QString, Fields> cardShown;
    if (!m_needle.isEmpty() && m_card.number >= 1) {
        std::array<std::vector<Hit>, 3> cardHits;
        for (int f = 0; f < Fields; ++f) {
            cardShown[size_t(f)] = m_card.texts[size_t(f)].trimmed();
            const QByteArray folded = SearchFolding::fold(m_card.texts[size_t(f)]);
            const qsizetype at = folded.indexOf(m_needle);
            if (at < 0)
                continue;
            const Rank rank = at > 0 ? Rank::Inside : folded.size() == m_needle.size() ? Rank::Whole : Rank::Start;
            cardHits[size_t(rank)].push_back({m_card.number, f});
            ++m_found.counts[size_t(rank)];
        }
        // The card's record goes where its number puts it among the others.
        for (size_t r = 0; r < cardHits.size(); ++r) {
            auto& hits = m_found.hits[r];
            const auto at = std::upper_bound(hits.begin(), hits.end(), m_card.number,
                                             [](int number, const Hit& hit) { return number < hit.number; });
            hits.insert(at, cardHits[r].begin(), cardHits[r].end());
        }
    }
    for (size_t r = 0; r < m_found.hits.size(); ++r) {
        m_results.total += m_found.counts[r];
        for (const Hit& hit : m_found.hits[r]) {
            if (int(m_results.rows.size()) == MaxRows)
                break;
            Row row;
            row.number = hit.number;
            row.field = hit.field;
            row.rank = Rank(r);
            if (hit.number == m_card.number) {
                row.infinitive = cardShown[0];
                row.text = cardShown[size_t(hit.field)];
            } else {
                row.infinitive = m_search.text(hit.number, 0);
                row.text = m_search.text(hit.number, hit.field);
            }
            m_results.rows.push_back(std::move(row));
        }
    }
    m_found = Found();
}
