#include "csvexport.h"

#include "csvtable.h"
#include "datafile.h"
#include "fieldcodec.h"

#include <QByteArrayView>

namespace {

constexpr int ProgressStep = 1024;

// A field's text as UTF-8 without its padding: ASCII bytes stand for themselves, the rest goes through the codec.
QByteArrayView fieldText(const char* bytes, QByteArray& decoded)
{
    int end = VerbRecord::FieldLength;
    while (end > 0 && bytes[end - 1] == ' ')
        --end;
    bool plain = true;
    for (int i = 0; i < end && plain; ++i)
        plain = uchar(bytes[i]) < 0x80 && bytes[i] != '\0';
    if (plain)
        return QByteArrayView(bytes, end);
    QString text = FieldCodec::decode(bytes, VerbRecord::FieldLength);
    qsizetype size = text.size();
    while (size > 0 && text.at(size - 1) == QLatin1Char(' '))
        --size;
    text.truncate(size);
    decoded = text.toUtf8();
    return decoded;
}

} // namespace

bool CsvExport::write(QIODevice& device, int count, const Progress& progress)
{
    m_cancelled = false;
    m_error.clear();
    CsvTable table(device);
    table.writeByteOrderMark();
    for (const QString& heading : m_headings)
        table.addField(heading);
    bool written = table.endRow();
    QByteArray decoded;
    const bool whole = m_file.readRecordBytes(1, count, [&](int number, const char* bytes) {
        for (int k = 0; k < VerbRecord::FieldCount; ++k)
            table.addField(fieldText(bytes + k * VerbRecord::FieldLength, decoded));
        written = table.endRow() && written;
        if (!written)
            return false;
        if (number % ProgressStep == 0 && progress && !progress(number, count)) {
            m_cancelled = true;
            return false;
        }
        return true;
    });
    if (whole && written)
        written = table.flush();
    if (!written)
        m_error = table.errorString();
    return whole && written;
}
