// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <csv.h>

// The rows libcsv's lenient parse gives, spaces kept, as the table's reading did before it split rows itself: the
// reference that reading is compared with.
namespace LibcsvRows {

using Rows = QList<QList<QByteArray>>;

struct Parse {
    Rows rows;
    QList<QByteArray> row;
};

inline int keepSpaces(unsigned char)
{
    return 0;
}

inline void field(void* bytes, size_t size, void* data)
{
    static_cast<Parse*>(data)->row << QByteArray(static_cast<const char*>(bytes), qsizetype(size));
}

inline void endRow(int, void* data)
{
    auto* parse = static_cast<Parse*>(data);
    parse->rows << parse->row;
    parse->row.clear();
}

// The text in pieces of chunk bytes, as the reading fed libcsv.
inline Rows read(const QByteArray& text, qsizetype chunk = qsizetype(1) << 20)
{
    csv_parser parser;
    if (csv_init(&parser, 0) != 0)
        return {};
    csv_set_space_func(&parser, keepSpaces);
    Parse parse;
    for (qsizetype at = 0; at < text.size(); at += chunk) {
        const qsizetype size = qMin(chunk, text.size() - at);
        csv_parse(&parser, text.constData() + at, size_t(size), field, endRow, &parse);
    }
    csv_fini(&parser, field, endRow, &parse);
    csv_free(&parser);
    return parse.rows;
}

} // namespace LibcsvRows
