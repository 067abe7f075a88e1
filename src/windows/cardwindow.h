#pragma once

#include "cardsurface.h"

#include <QMdiSubWindow>

#include <array>

class MessageBoxes;
class QLineEdit;
class QMdiArea;
class QPushButton;
class RecordController;

// frmCard: one verb, its 53 fields and the six navigation buttons.
class CardWindow : public QMdiSubWindow, public CardSurface {
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("活用形登録");

    // Owned by owner and hidden until its first use adds it to area and runs its load.
    CardWindow(QMdiArea& area, RecordController& controller, MessageBoxes& messages, QWidget* owner);

    QString fieldText(int index) const override;
    void setFieldText(int index, const QString& text) override;
    void setWindowState(WindowState state) override;

    QLineEdit* field(int index) const;

    // cmdSelectCard: 0 first, 1 previous, 2 next, 3 last, 4 undo, 5 close.
    void selectCard(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls(QWidget* face);
    void load();
    void undoMaximize();
    void focusFirstField();

    QMdiArea& m_area;
    RecordController& m_controller;
    MessageBoxes& m_messages;
    std::array<QLineEdit*, 53> m_verbo{};
    std::array<QPushButton*, 6> m_selectCard{};
};
