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

    // The field, and the card's face with all its controls, made at their first use.
    QLineEdit* field(int index);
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
    // The user typed in the infinitive's field.
    void infinitiveEdited();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QSize clientSize() const;
    void createFace();
    void createControls(QWidget* face);
    void undoMaximize();
    void focusFirstField();

    QMdiArea& m_area;
    RecordController& m_controller;
    TableSurface& m_table;
    // The face is made at the first use of a field or the first time the card is more than an icon; until then
    // the fields' texts wait here.
    QWidget* m_face = nullptr;
    std::array<QString, VerbRecord::FieldCount> m_texts;
    std::array<QLineEdit*, VerbRecord::FieldCount> m_verbo{};
    std::array<QPushButton*, ButtonCount> m_selectCard{};
};
