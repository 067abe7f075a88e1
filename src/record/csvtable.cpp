// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvtable.h"

#include "systemerror.h"

#include <QCoreApplication>
#include <QIODevice>

#include <csv.h>
#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype FlushSize = qsizetype(1) << 20;
constexpr qsizetype ReadChunk = qsizetype(1) << 20;
constexpr char Replacement[] = "\xEF\xBF\xBD";

constexpr std::array<bool, 256> quoted = [] {
    std::array<bool, 256> table{};
    for (const char c : {',', '"', '\r', '\n'})
        table[uchar(c)] = true;
    return table;
}();

bool needsQuotes(QByteArrayView field)
{
    bool any = false;
    for (const char c : field)
        any |= quoted[uchar(c)];
    return any;
}

// The length of the valid UTF-8 sequence at p, or 0 when p starts none.
int utf8Length(const uchar* p, const uchar* end)
{
    const uchar lead = *p;
    if (lead < 0x80)
        return 1;
    int trail;
    char32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (end - p <= trail)
        return 0;
    for (int i = 1; i <= trail; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((trail == 2 && code < 0x800) || (trail == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return trail + 1;
}

// The bytes of text that start no valid UTF-8 sequence. With repaired, also the text with each of them as U+FFFD,
// and in marks where each U+FFFD stands.
qsizetype invalidUtf8(QByteArrayView text, QByteArray* repaired = nullptr, std::vector<qsizetype>* marks = nullptr)
{
    const auto* p = reinterpret_cast<const uchar*>(text.data());
    const auto* const end = p + text.size();
    qsizetype invalid = 0;
    while (p < end) {
        quint64 eight;
        if (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080ull) == 0)) {
            if (repaired)
                repaired->append(reinterpret_cast<const char*>(p), 8);
            p += 8;
            continue;
        }
        const int length = utf8Length(p, end);
        if (length == 0) {
            ++invalid;
            if (repaired) {
                marks->push_back(repaired->size());
                repaired->append(Replacement, 3);
            }
            ++p;
            continue;
        }
        if (repaired)
            repaired->append(reinterpret_cast<const char*>(p), length);
        p += length;
    }
    return invalid;
}

// Code page 932 to UTF-8; a byte that does not start a character becomes U+FFFD, and marks holds where each stands.
QByteArray cp932ToUtf8(QByteArrayView bytes, std::vector<qsizetype>& marks)
{
    QByteArray out;
    out.resize(bytes.size() * 3 / 2 + 16);
    iconv_t handle = iconv_open("UTF-8", "CP932");
    Q_ASSERT(handle != reinterpret_cast<iconv_t>(-1));
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    qsizetype used = 0;
    while (inLeft > 0) {
        if (out.size() - used < 16)
            out.resize(out.size() * 2);
        char* outPtr = out.data() + used;
        size_t outLeft = size_t(out.size() - used);
        const size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
        used = outPtr - out.data();
        if (result != size_t(-1) || errno == E2BIG)
            continue;
        if (out.size() - used < 3)
            out.resize(out.size() * 2);
        marks.push_back(used);
        std::memcpy(out.data() + used, Replacement, 3);
        used += 3;
        ++in;
        --inLeft;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(handle);
    out.truncate(used);
    return out;
}

// Where each byte of a field's text ends it: a comma or a line break ends an unquoted field.
constexpr std::array<bool, 256> endsField = [] {
    std::array<bool, 256> table{};
    for (const char c : {',', '\r', '\n'})
        table[uchar(c)] = true;
    return table;
}();

// Where an unquoted field from p ends: at the first comma or line break, or at end; eight bytes at a time.
const char* fieldEnd(const char* p, const char* end)
{
    constexpr quint64 Ones = 0x0101010101010101ull;
    constexpr quint64 Highs = 0x8080808080808080ull;
    // The lowest byte whose high bit this sets is the first that holds c.
    const auto holds = [](quint64 word, char c) {
        const quint64 x = word ^ (Ones * uchar(c));
        return (x - Ones) & ~x & Highs;
    };
    for (quint64 word; end - p >= 8; p += 8) {
        std::memcpy(&word, p, 8);
        if (const quint64 found = holds(word, ',') | holds(word, '\r') | holds(word, '\n'))
            return p + std::countr_zero(found) / 8;
    }
    while (p < end && !endsField[uchar(*p)])
        ++p;
    return p;
}

// Rows and fields as libcsv's lenient reading gives them with no space trimmed: empty lines are skipped, a quote
// opens a field only at its start, a quote inside a quoted field that neither closes it nor is doubled is kept, and
// a field still open at the end ends there. An unquoted field is a view into the text; a quoted one is unescaped
// into scratch.
class Splitter {
public:
    // marks: where the text holds a U+FFFD that stands for bytes that could not be read; before each row is
    // visited, rowMarks is set to how many of them it holds.
    Splitter(QByteArrayView text, qint64 doneBefore, qint64 total, const CsvTable::RowVisitor& visit,
             const std::vector<qsizetype>* marks = nullptr, int* rowMarks = nullptr)
        : m_text(text), m_doneBefore(doneBefore), m_total(total), m_visit(visit), m_marks(marks), m_rowMarks(rowMarks)
    {
        m_scratch.reserve(4096);
    }

    // False when visit stopped it.
    bool split()
    {
        const char* p = m_text.data();
        const char* const end = p + m_text.size();
        bool rowBegun = false;
        while (p < end) {
            if (!rowBegun && (*p == '\r' || *p == '\n')) {
                ++p;
                continue;
            }
            rowBegun = true;
            char stop = '\0';
            if (*p == '"') {
                p = quoted(p + 1, end, &stop);
            } else {
                const char* q = fieldEnd(p, end);
                m_fields.push_back({p - m_text.data(), q - p, false});
                if (q < end)
                    stop = *q++;
                p = q;
            }
            // A comma at the very end leaves an empty last field.
            if (stop == ',' && p == end)
                m_fields.push_back({p - m_text.data(), 0, false});
            else if (stop == ',')
                continue;
            rowBegun = false;
            if (!endRow(p))
                return false;
        }
        return true;
    }

    // The row whose quoted field was still open at the end of the text, or 0.
    int openRow() const { return m_openRow; }

private:
    struct Field {
        qsizetype at;
        qsizetype size;
        // at is then an offset into m_scratch rather than into the text.
        bool scratch;
    };

    // A quoted field from just after its opening quote; returns where reading goes on and sets stop to the comma
    // or line break after its closing quote, or leaves it NUL at the end of the text.
    const char* quoted(const char* p, const char* end, char* stop)
    {
        const qsizetype start = qsizetype(m_scratch.size());
        for (;;) {
            const auto* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
            m_scratch.insert(m_scratch.end(), p, quote ? quote : end);
            if (!quote) {
                m_openRow = m_row + 1;
                p = end;
                break;
            }
            p = quote + 1;
            if (p == end)
                break;
            const char c = *p;
            if (c == ',' || c == '\r' || c == '\n') {
                *stop = c;
                ++p;
                break;
            }
            // A doubled quote is one quote; any other character after a quote keeps it, and the field goes on.
            m_scratch.push_back('"');
            if (c == '"')
                ++p;
        }
        m_fields.push_back({start, qsizetype(m_scratch.size()) - start, true});
        return p;
    }

    bool endRow(const char* at)
    {
        m_views.clear();
        for (const Field& f : m_fields)
            m_views.emplace_back((f.scratch ? m_scratch.data() : m_text.data()) + f.at, f.size);
        const qsizetype end = at - m_text.data();
        if (m_marks) {
            int held = 0;
            for (; m_nextMark < m_marks->size() && (*m_marks)[m_nextMark] < end; ++m_nextMark)
                ++held;
            *m_rowMarks = held;
        }
        const qint64 done = m_doneBefore + (m_total - m_doneBefore) * end / qMax<qsizetype>(1, m_text.size());
        const bool go = m_visit(++m_row, m_views, done, m_total);
        m_fields.clear();
        m_scratch.clear();
        return go;
    }

    const QByteArrayView m_text;
    const qint64 m_doneBefore;
    const qint64 m_total;
    const CsvTable::RowVisitor& m_visit;
    const std::vector<qsizetype>* const m_marks;
    int* const m_rowMarks;
    size_t m_nextMark = 0;
    std::vector<Field> m_fields;
    std::vector<QByteArrayView> m_views;
    std::vector<char> m_scratch;
    int m_row = 0;
    int m_openRow = 0;
};

} // namespace

CsvTable::CsvTable(QIODevice& device) : m_device(device) {}

CsvTable::~CsvTable() = default;

void CsvTable::grow(qsizetype size)
{
    m_buffer.resize(size_t(m_used + size + FlushSize));
}

bool CsvTable::writeByteOrderMark()
{
    const qsizetype size = sizeof ByteOrderMark - 1;
    std::memcpy(room(size), ByteOrderMark, size);
    m_used += size;
    return true;
}

void CsvTable::addField(QByteArrayView utf8)
{
    // A comma, the quotes and every quote doubled.
    const qsizetype worst = 2 * utf8.size() + 3;
    char* const start = room(worst);
    char* out = start;
    if (m_rowStarted)
        *out++ = ',';
    m_rowStarted = true;
    if (needsQuotes(utf8)) {
        out += csv_write(out, size_t(worst), utf8.data(), size_t(utf8.size()));
    } else if (!utf8.isEmpty()) {
        std::memcpy(out, utf8.data(), size_t(utf8.size()));
        out += utf8.size();
    }
    m_used += out - start;
}

bool CsvTable::endRow()
{
    std::memcpy(room(2), "\r\n", 2);
    m_used += 2;
    m_rowStarted = false;
    return m_used < FlushSize || writeOut(m_used);
}

bool CsvTable::flush()
{
    return writeOut(m_used);
}

bool CsvTable::writeOut(qsizetype atLeast)
{
    if (atLeast == 0)
        return true;
    // A short write (a full disk, the file size limit) is tried again for the rest, which gives the reason.
    qint64 written = 0;
    while (written < atLeast) {
        const qint64 n = m_device.write(m_buffer.data() + written, atLeast - written);
        if (n <= 0)
            break;
        written += n;
    }
    const int error = errno;
    m_used = 0;
    if (written != atLeast) {
        m_error = SystemError::deviceText(m_device, error);
        return false;
    }
    return true;
}

bool CsvTable::read(const RowVisitor& visit, const Progress& progress)
{
    m_error.clear();
    m_failure = Failure::None;
    m_openQuoteRow = 0;
    if (!m_device.isReadable()) {
        m_error = m_device.errorString();
        m_failure = Failure::Read;
        return false;
    }
    // Read in chunks, so that the progress and its キャンセル come from the first byte on; reading and splitting
    // each take half of it.
    const qint64 size = qMax<qint64>(0, m_device.size());
    QByteArray bytes;
    bytes.reserve(qsizetype(qMin(size, MaxBytes) + 1));
    for (;;) {
        const qsizetype at = bytes.size();
        bytes.resize(at + ReadChunk);
        const qint64 n = m_device.read(bytes.data() + at, ReadChunk);
        const int error = errno;
        bytes.truncate(at + qMax<qint64>(0, n));
        if (n < 0) {
            m_error = SystemError::deviceText(m_device, error);
            m_failure = Failure::Read;
            return false;
        }
        if (bytes.size() > MaxBytes) {
            m_failure = Failure::TooLarge;
            m_error = tooLarge(qMax<qint64>(size, bytes.size()));
            return false;
        }
        const qint64 total = 2 * qMax<qint64>(size, bytes.size());
        if (progress && !progress(bytes.size(), total)) {
            m_failure = Failure::Cancelled;
            return false;
        }
        if (n == 0)
            break;
    }
    const qint64 total = 2 * qint64(bytes.size());

    QByteArrayView text(bytes);
    if (text.startsWith(QByteArrayView(ByteOrderMark)))
        text = text.sliced(3);
    // A byte-order mark of UTF-32 starts like UTF-16's.
    const bool utf32 =
        text.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) || text.startsWith(QByteArrayView("\0\0\xFE\xFF", 4));
    if (utf32 || text.startsWith(QByteArrayView("\xFF\xFE")) || text.startsWith(QByteArrayView("\xFE\xFF"))) {
        m_failure = utf32 ? Failure::Utf32 : Failure::Utf16;
        m_error = unicodeRefused(utf32 ? QStringLiteral("UTF-32") : QStringLiteral("UTF-16"));
        return false;
    }

    // Valid UTF-8 is UTF-8. Otherwise the reading that leaves fewer bytes unread wins, UTF-8 on a tie: a stray byte
    // in a UTF-8 file is reported by its row instead of turning every letter into two.
    std::vector<qsizetype> marks;
    QByteArray decoded;
    m_encoding = Encoding::Utf8;
    if (const qsizetype invalid = invalidUtf8(text); invalid > 0) {
        decoded = cp932ToUtf8(text, marks);
        if (qsizetype(marks.size()) < invalid) {
            m_encoding = Encoding::Cp932;
        } else {
            marks.clear();
            decoded.clear();
            decoded.reserve(text.size() + 2 * invalid);
            invalidUtf8(text, &decoded, &marks);
        }
        text = decoded;
    }
    m_rowInvalidBytes = 0;
    Splitter splitter(text, total / 2, total, visit, &marks, &m_rowInvalidBytes);
    const bool whole = splitter.split();
    m_openQuoteRow = splitter.openRow();
    if (!whole)
        m_failure = Failure::Cancelled;
    return whole;
}

QString CsvTable::unicodeRefused(const QString& encoding)
{
    return QCoreApplication::translate("Messages", "%1 の CSV ファイルは読み込めません。UTF-8 で保存し直してください。")
        .arg(encoding);
}

QString CsvTable::tooLarge(qint64 bytes)
{
    return QCoreApplication::translate("Messages", "ファイルが大きすぎます（%1 MB）。読み込めるのは %2 MB までです。")
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(MaxBytes >> 20);
}

bool CsvTable::split(QByteArrayView text, const RowVisitor& visit, int* openQuoteRow)
{
    Splitter splitter(text, 0, text.size(), visit);
    const bool whole = splitter.split();
    if (openQuoteRow)
        *openQuoteRow = splitter.openRow();
    return whole;
}
