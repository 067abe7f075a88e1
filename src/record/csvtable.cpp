// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvtable.h"

#include "systemerror.h"

#include <QIODevice>

#include <csv.h>
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype FlushSize = qsizetype(1) << 20;
constexpr qsizetype ParseChunk = qsizetype(1) << 20;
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

bool isValidUtf8(QByteArrayView text)
{
    const auto* p = reinterpret_cast<const uchar*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        quint64 eight;
        if (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080ull) == 0)) {
            p += 8;
            continue;
        }
        const uchar lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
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
            return false;
        }
        if (end - p <= trail)
            return false;
        for (int i = 1; i <= trail; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((trail == 2 && code < 0x800) || (trail == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += trail + 1;
    }
    return true;
}

// Code page 932 to UTF-8; a byte that does not start a character becomes U+FFFD.
QByteArray cp932ToUtf8(QByteArrayView bytes)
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

int keepSpaces(unsigned char)
{
    return 0;
}

struct Parse {
    const CsvTable::RowVisitor* visit = nullptr;
    std::vector<char> text;
    std::vector<qsizetype> ends;
    std::vector<QByteArrayView> fields;
    int row = 0;
    qint64 read = 0;
    qint64 total = 0;
    bool stopped = false;
};

void fieldParsed(void* bytes, size_t size, void* data)
{
    auto* parse = static_cast<Parse*>(data);
    if (parse->stopped)
        return;
    const auto* first = static_cast<const char*>(bytes);
    parse->text.insert(parse->text.end(), first, first + size);
    parse->ends.push_back(qsizetype(parse->text.size()));
}

void rowParsed(int, void* data)
{
    auto* parse = static_cast<Parse*>(data);
    if (parse->stopped)
        return;
    parse->fields.clear();
    qsizetype start = 0;
    for (const qsizetype end : parse->ends) {
        parse->fields.emplace_back(parse->text.data() + start, end - start);
        start = end;
    }
    parse->stopped = !(*parse->visit)(++parse->row, parse->fields, parse->read, parse->total);
    parse->text.clear();
    parse->ends.clear();
}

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
    m_used = 0;
    if (written != atLeast) {
        m_error = m_device.errorString();
        return false;
    }
    return true;
}

bool CsvTable::read(const RowVisitor& visit)
{
    m_error.clear();
    if (!m_device.isReadable()) {
        m_error = m_device.errorString();
        return false;
    }
    QByteArray bytes = m_device.readAll();
    QByteArrayView text(bytes);
    if (text.startsWith(QByteArrayView(ByteOrderMark)))
        text = text.sliced(3);
    m_encoding = isValidUtf8(text) ? Encoding::Utf8 : Encoding::Cp932;
    if (m_encoding == Encoding::Cp932) {
        bytes = cp932ToUtf8(text);
        text = bytes;
    }

    csv_parser parser;
    if (csv_init(&parser, 0) != 0) {
        m_error = SystemError::text(ENOMEM);
        return false;
    }
    csv_set_space_func(&parser, keepSpaces);
    Parse parse;
    parse.visit = &visit;
    parse.total = text.size();
    // Fields are views into this buffer; reserved, it is never null, even for a row of empty fields.
    parse.text.reserve(4096);
    bool ok = true;
    for (qsizetype at = 0; at < text.size() && !parse.stopped;) {
        const qsizetype size = qMin(ParseChunk, text.size() - at);
        parse.read = at + size;
        if (csv_parse(&parser, text.data() + at, size_t(size), fieldParsed, rowParsed, &parse) != size_t(size)) {
            m_error = QString::fromLocal8Bit(csv_strerror(csv_error(&parser)));
            ok = false;
            break;
        }
        at += size;
    }
    if (ok && !parse.stopped)
        csv_fini(&parser, fieldParsed, rowParsed, &parse);
    csv_free(&parser);
    return ok && !parse.stopped;
}
