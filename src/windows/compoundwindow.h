// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "sharedlexicon.h"

#include <QMdiSubWindow>

#include <array>

class CardWindow;
class QLabel;
class QLineEdit;
class QMdiArea;
class SharedLexicon;

// frmCompound, "複合時制": the compound tenses of the card's verb, beside the card, in columns as the card has its
// own. It follows the card's fields as they are shown and typed, saved or not; nothing in it can be edited, all of
// it can be selected and copied. A child window of the frame made by its first use.
class CompoundWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    CompoundWindow(QMdiArea& area, SharedLexicon& lexicon, CardWindow& card, QWidget* owner);

    void open();

    // The cell of a compound tense's slot, and those of the two non-finite forms.
    QLineEdit* cell(int tense, int slot) const;
    QLineEdit* infinitiveCell() const { return m_cells[SharedLexicon::CompoundInfinitive]; }
    QLineEdit* gerundCell() const { return m_cells[SharedLexicon::CompoundGerund]; }
    // What stands in place of the table when the card cannot make one; hidden otherwise.
    QLabel* notice() const { return m_notice; }

private:
    void refresh();
    void showTable(const QList<SharedLexicon::CompoundPlace>& places);
    QLineEdit* createCell(const QString& accessibleName, const QString& objectName);

    QMdiArea& m_area;
    SharedLexicon& m_lexicon;
    CardWindow& m_card;
    QLabel* const m_notice;
    std::array<QLineEdit*, SharedLexicon::CompoundPlaceCount> m_cells{};
    // The seven tenses' headings and those of the two non-finite forms.
    std::array<QLabel*, SharedLexicon::CompoundTenseCount + 2> m_headings{};
    bool m_refreshPending = false;
};
