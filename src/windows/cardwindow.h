// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardsurface.h"
#include "verbrecord.h"

#include <QMdiSubWindow>

#include <array>

class QLineEdit;
class QMdiArea;
class QPushButton;
class RecordController;
class TableSurface;

// frmCard: one verb, its 53 fields and the six navigation buttons.
class CardWindow : public QMdiSubWindow, public CardSurface {
    Q_OBJECT

public:
    // cmdSelectCard's indices.
    enum Button { First, Previous, Next, Last, Undo, Close, ButtonCount };

    // Owned by owner and hidden until its first use adds it to area and runs its load.
    CardWindow(QMdiArea& area, RecordController& controller, TableSurface& table, QWidget* owner);

    QString fieldText(int index) const override;
    void setFieldText(int index, const QString& text) override;
    void loadAndShow(WindowState state) override;
    void activate() override;
    void markField(int index, const QString& expected) override;
    void clearMarks() override;
    // 次の違い: the keyboard to the next marked field after the one that has it, round to the first; the form the
    // lexicon has there, or an empty text when no field is marked.
    QString focusNextMark();

    QLineEdit* field(int index) const;
    // A field's tooltip: what it holds (the tense and person of a form) and the commands that act on it.
    static QString toolTipOf(int index);
    // How far into the frame's child area the card reaches, from its corner: its place and its outer size.
    QSize extentInArea() const;

    // The handler of cmdSelectCard(index), index a Button.
    void selectCard(int index);

signals:
    // A hint for the status bar.
    void hintShown(const QString& text);
    // At the first use, once the window has its first place in the child area and before it shows.
    void placed();
    // Ctrl+Space in field index, or its context menu's entry: the user asks to hear its form.
    void hearRequested(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls(QWidget* face);
    void undoMaximize();
    void focusFirstField();

    QMdiArea& m_area;
    RecordController& m_controller;
    TableSurface& m_table;
    std::array<QLineEdit*, VerbRecord::FieldCount> m_verbo{};
    std::array<QPushButton*, ButtonCount> m_selectCard{};
};
