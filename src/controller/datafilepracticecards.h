// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "datafile.h"
#include "practicecards.h"

// The cards as an open data file holds them.
class DataFilePracticeCards : public PracticeCards {
public:
    explicit DataFilePracticeCards(const DataFile& file) : m_file(file) {}

    int recordCount() const override;
    bool fields(int record, Fields* fields) const override;
    bool visitFilledGroups(int first, const FilledGroups& visit) const override;

private:
    const DataFile& m_file;
};
