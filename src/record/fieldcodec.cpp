// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldcodec.h"

#include "systemerror.h"
#include "verbrecord.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace {

constexpr char32_t AccentedFirst = 0x00A0;
constexpr char32_t AccentedLast = 0x017F;
constexpr char32_t UserAreaFirst = 0xE000;
constexpr char16_t Replacement = 0xFFFD;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* Utf16Native = "UTF-16LE";
#else
constexpr const char* Utf16Native = "UTF-16BE";
#endif

class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)), m_error(isOpen() ? 0 : errno) {}
    ~Converter()
    {
        if (isOpen())
            iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool isOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    int error() const { return m_error; }

    // Returns the bytes written, or -1 when the input cannot be converted.
    int convert(const char* in, size_t inSize, char* out, size_t outSize)
    {
        if (!isOpen())
            return -1;
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out;
        if (iconv(m_handle, &inPtr, &inSize, &outPtr, &outSize) == size_t(-1))
            return -1;
        return int(outPtr - out);
    }

    iconv_t handle() const { return m_handle; }

private:
    iconv_t m_handle;
    int m_error;
};

// Opened once, at the first use, which the data file's open makes at startup: a converter that cannot be opened
// later, when file descriptors have run out, would turn text into "?" without a word.
Converter& encoder()
{
    static Converter converter("CP932", Utf16Native);
    return converter;
}

Converter& decoder()
{
    static Converter converter(Utf16Native, "CP932");
    return converter;
}

bool readsBackAs(const char* bytes, int size, char16_t c)
{
    char16_t back[2];
    return decoder().convert(bytes, size_t(size), reinterpret_cast<char*>(back), sizeof back) == int(sizeof c) &&
           back[0] == c;
}

// The code page 932 bytes of one BMP character; 0 bytes when it cannot be held.
int encodeChar(char16_t c, char* out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    const bool accented = c >= AccentedFirst && c <= AccentedLast;
    int n = encoder().convert(reinterpret_cast<const char*>(&c), sizeof c, out, 2);
    // iconv writes ¥ £ ¢ ¬ as 5C 8191 8192 81CA, which read back as other characters.
    if (n > 0 && (!accented || readsBackAs(out, n, c)))
        return n;
    if (accented) {
        const char16_t user = char16_t(UserAreaFirst + (c - AccentedFirst));
        n = encoder().convert(reinterpret_cast<const char*>(&user), sizeof user, out, 2);
        if (n > 0)
            return n;
    }
    return 0;
}

void decodeInto(const char* bytes, size_t size, QString& out)
{
    if (!decoder().isOpen()) {
        out.append(QString(qsizetype(size), QChar(Replacement)));
        return;
    }
    iconv_t handle = decoder().handle();
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char16_t buffer[FieldCodec::FieldBytes];
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size;
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
        out.append(reinterpret_cast<const QChar*>(buffer), (reinterpret_cast<char16_t*>(outPtr) - buffer));
        if (result == size_t(-1) && (errno == EILSEQ || errno == EINVAL)) {
            out.append(QChar(Replacement));
            ++in;
            --inLeft;
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
        } else if (result == size_t(-1) && errno != E2BIG) {
            // No progress can follow any other failure.
            out.append(QString(qsizetype(inLeft), QChar(Replacement)));
            return;
        }
    }
}

// What the decoder reads for each byte and each pair of bytes, asked once: converting field by field through iconv
// was most of a record's reading. The codec runs on one thread, as its converters do.
class DecodeTable {
public:
    // The character that bytes[0] (with bytes[1], when used is 2) stands for; U+FFFD with used 1 for a byte that
    // starts none. left: how many bytes are left.
    char16_t read(const uchar* bytes, qsizetype left, int* used)
    {
        *used = 1;
        if (const char16_t single = m_singles[bytes[0]])
            return single;
        if (left < 2)
            return Replacement;
        const char16_t pair = pairs(bytes[0])[bytes[1]];
        if (pair == 0)
            return Replacement;
        *used = 2;
        return pair;
    }

    static DecodeTable& instance()
    {
        static DecodeTable table;
        return table;
    }

private:
    using Row = std::array<char16_t, 256>;

    DecodeTable()
    {
        for (int b = 0; b < 0x80; ++b)
            m_singles[size_t(b)] = char16_t(b == 0 ? ' ' : b);
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            m_singles[size_t(b)] = ask(&byte, 1);
        }
    }

    const Row& pairs(uchar lead)
    {
        std::unique_ptr<Row>& row = m_pairs[lead];
        if (!row) {
            row = std::make_unique<Row>();
            for (int trail = 0; trail < 0x100; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                (*row)[size_t(trail)] = ask(bytes, 2);
            }
        }
        return *row;
    }

    // The one character the converter reads from all of bytes, user-area letters as the accented ones; 0 when
    // it reads none or more than one.
    static char16_t ask(const char* bytes, int size)
    {
        QString text;
        decodeInto(bytes, size_t(size), text);
        if (text.size() != 1 || text.at(0) == QChar(Replacement))
            return 0;
        const char16_t u = text.at(0).unicode();
        if (u >= UserAreaFirst && u <= UserAreaFirst + (AccentedLast - AccentedFirst))
            return char16_t(AccentedFirst + (u - UserAreaFirst));
        return u;
    }

    Row m_singles{};
    std::array<std::unique_ptr<Row>, 256> m_pairs;
};

} // namespace

bool FieldCodec::openConverters(QString* reason)
{
    for (const Converter* converter : {&encoder(), &decoder()}) {
        if (!converter->isOpen()) {
            if (reason)
                *reason = SystemError::text(converter->error());
            return false;
        }
    }
    return true;
}

QByteArray FieldCodec::encode(const QString& text)
{
    QByteArray bytes(FieldBytes, ' ');
    encodeInto(text, bytes.data());
    return bytes;
}

void FieldCodec::encodeInto(const QString& text, char* out)
{
    int used = 0;
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count && used < FieldBytes; ++i) {
        const char16_t c = text.at(i).unicode();
        char bytes[2];
        int n;
        if (QChar::isHighSurrogate(c) || QChar::isLowSurrogate(c)) {
            // Outside the BMP, so never in code page 932: one "?" for the pair.
            if (QChar::isHighSurrogate(c) && i + 1 < count && text.at(i + 1).isLowSurrogate())
                ++i;
            bytes[0] = '?';
            n = 1;
        } else {
            n = encodeChar(c, bytes);
            if (n == 0) {
                bytes[0] = '?';
                n = 1;
            }
        }
        if (used + n > FieldBytes)
            break;
        std::memcpy(out + used, bytes, size_t(n));
        used += n;
    }
    std::memset(out + used, ' ', size_t(FieldBytes - used));
}

int FieldCodec::decodeToUtf8(const char* bytes, char* out)
{
    DecodeTable* table = decoder().isOpen() ? &DecodeTable::instance() : nullptr;
    const auto* in = reinterpret_cast<const uchar*>(bytes);
    char* o = out;
    for (int i = 0; i < FieldBytes;) {
        const uchar b = in[i];
        if (b < 0x80) {
            *o++ = b == 0 ? ' ' : char(b);
            ++i;
            continue;
        }
        int used = 1;
        const char16_t c = table ? table->read(in + i, FieldBytes - i, &used) : Replacement;
        i += used;
        // Never a surrogate: code page 932 lies in the Basic Multilingual Plane.
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    return int(o - out);
}

char16_t FieldCodec::decodeCharacter(const char* bytes, int left, int* used)
{
    const uchar b = uchar(bytes[0]);
    if (b < 0x80) {
        *used = 1;
        return b == 0 ? u' ' : char16_t(b);
    }
    if (!decoder().isOpen()) {
        *used = 1;
        return Replacement;
    }
    return DecodeTable::instance().read(reinterpret_cast<const uchar*>(bytes), left, used);
}

QString FieldCodec::decode(const char* bytes, qsizetype size)
{
    QString text;
    decodeInto(bytes, size, text);
    return text;
}

void FieldCodec::decodeInto(const char* bytes, qsizetype size, QString& text)
{
    const qsizetype held = qBound(qsizetype(0), size, qsizetype(FieldBytes));
    if (text.size() != VerbRecord::FieldLength || !text.isDetached())
        text = QString(VerbRecord::FieldLength, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const uchar*>(bytes);
    // Nearly every field of a verb is ASCII: eight bytes at a time tell.
    bool ascii = true;
    qsizetype i = 0;
    for (; i + 8 <= held; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, sizeof word);
        ascii = ascii && (word & 0x8080808080808080ull) == 0;
    }
    for (; i < held; ++i)
        ascii = ascii && in[i] < 0x80;
    if (ascii) {
        for (i = 0; i < held; ++i)
            out[i] = in[i] == 0 ? u' ' : char16_t(in[i]);
        std::fill(out + held, out + VerbRecord::FieldLength, u' ');
        return;
    }

    std::fill(out, out + VerbRecord::FieldLength, u' ');
    if (!decoder().isOpen()) {
        std::fill(out, out + held, Replacement);
        return;
    }
    char field[FieldBytes];
    for (i = 0; i < held; ++i)
        field[i] = bytes[i] == '\0' ? ' ' : bytes[i];
    DecodeTable& table = DecodeTable::instance();
    const auto* from = reinterpret_cast<const uchar*>(field);
    for (i = 0; i < held;) {
        int used;
        *out++ = table.read(from + i, held - i, &used);
        i += used;
    }
}
