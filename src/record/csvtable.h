// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <functional>
#include <vector>

class QIODevice;

// An RFC 4180 table of UTF-8 fields over a device; libcsv quotes the fields written, and reading splits them as
// libcsv's lenient parse would.
//
// Written: UTF-8 with a byte-order mark, CRLF line ends, a field quoted only when it holds a comma, a quote or a
// line break. Read: UTF-8 with or without the byte-order mark, or code page 932 when that leaves fewer bytes
// unread; a byte that neither reads becomes U+FFFD. UTF-16 and UTF-32 (by their byte-order marks) and more than
// MaxBytes are refused. Spaces belong to their field, empty lines are skipped.
class CsvTable {
public:
    enum class Encoding { Utf8, Cp932 };
    enum class Failure { None, Read, Cancelled, TooLarge, Utf16, Utf32 };
    // Above any full table of likely texts: 32767 rows of 53 fields of ten Japanese characters each are 54 MB.
    static constexpr qint64 MaxBytes = qint64(64) << 20;
    // Bytes of the reading done so far and in all; returns false to stop.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    // The 1-based row, its fields as UTF-8 (valid until visit returns) and how much of the text has been read.
    using RowVisitor =
        std::function<bool(int row, const std::vector<QByteArrayView>& fields, qint64 bytesRead, qint64 bytesTotal)>;

    explicit CsvTable(QIODevice& device);
    ~CsvTable();
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;

    bool writeByteOrderMark();
    void addField(QByteArrayView utf8);
    void addField(const QString& text) { addField(QByteArrayView(text.toUtf8())); }
    // A field the caller knows to hold no comma, quote or line break.
    void addPlainField(QByteArrayView utf8)
    {
        char* out = room(utf8.size() + 1);
        if (m_rowStarted)
            *out++ = ',';
        m_rowStarted = true;
        // An empty view may have no data at all.
        if (!utf8.isEmpty())
            std::memcpy(out, utf8.data(), size_t(utf8.size()));
        m_used = out + utf8.size() - m_buffer.data();
    }
    // False when the device took fewer bytes than it was given.
    bool endRow();
    bool flush();

    // Reads the whole device and hands every row to visit, which returns false to stop. False when the device
    // could not be read, the text is refused, or progress or visit stopped it (failure() says which).
    bool read(const RowVisitor& visit, const Progress& progress = {});
    Encoding encoding() const { return m_encoding; }
    Failure failure() const { return m_failure; }
    // While a row is visited: how many bytes of it could not be read in the encoding (each is a U+FFFD).
    int rowInvalidBytes() const { return m_rowInvalidBytes; }
    // The reason for a file of that many bytes.
    static QString tooLarge(qint64 bytes);
    // Whether a spreadsheet would take the field, once any apostrophes before it are gone, for a formula: it begins
    // with =, +, -, @, a tab or a carriage return. The export puts one apostrophe before such a field, and the
    // import takes exactly that one away.
    static bool looksLikeFormula(QByteArrayView field)
    {
        qsizetype i = 0;
        while (i < field.size() && field[i] == '\'')
            ++i;
        if (i == field.size())
            return false;
        const char c = field[i];
        return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
    }
    static QByteArrayView withoutFormulaMark(QByteArrayView field)
    {
        return !field.isEmpty() && field[0] == '\'' && looksLikeFormula(field) ? field.sliced(1) : field;
    }

    // The rows and fields of text, whatever its encoding, as read() splits them. False when visit stopped it;
    // openQuoteRow as below.
    static bool split(QByteArrayView text, const RowVisitor& visit, int* openQuoteRow = nullptr);
    // The row whose quoted field the text ended in, still open, or 0; that field holds the rest of the text.
    int openQuoteRow() const { return m_openQuoteRow; }

    QString errorString() const { return m_error; }

private:
    // The reason for a file in UTF-16 or UTF-32 (encoding names it).
    static QString unicodeRefused(const QString& encoding);
    // Where size more bytes go.
    char* room(qsizetype size)
    {
        if (m_used + size > qsizetype(m_buffer.size()))
            grow(size);
        return m_buffer.data() + m_used;
    }
    void grow(qsizetype size);
    bool writeOut(qsizetype atLeast);

    QIODevice& m_device;
    std::vector<char> m_buffer;
    qsizetype m_used = 0;
    bool m_rowStarted = false;
    Encoding m_encoding = Encoding::Utf8;
    Failure m_failure = Failure::None;
    int m_openQuoteRow = 0;
    int m_rowInvalidBytes = 0;
    QString m_error;
};
