// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QString>

#include <array>
#include <vector>

// Fields 0 to 4 of a run of records. They stay in the file's bytes and are decoded when asked for, so that a
// table of 32767 verbs loads in a few milliseconds.
class PrincipalRows {
public:
    static constexpr int RowBytes = VerbRecord::PrincipalCount * VerbRecord::FieldLength;
    using Bytes = std::array<char, RowBytes>;

    PrincipalRows() = default;
    explicit PrincipalRows(std::vector<Bytes> rows) : m_rows(std::move(rows)) {}

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Row 0 is the first record read; field 0 to 4.
    QString text(int row, int field) const;
    void append(const PrincipalRows& other) { m_rows.insert(m_rows.end(), other.m_rows.begin(), other.m_rows.end()); }

private:
    std::vector<Bytes> m_rows;
};
