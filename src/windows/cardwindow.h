#pragma once

#include "cardsurface.h"

#include <QMdiSubWindow>

class MessageBoxes;
class QLineEdit;
class QMdiArea;
class RecordController;

// frmCard: one verb, its 53 fields and the six navigation buttons.
class CardWindow : public QMdiSubWindow, public CardSurface {
    Q_OBJECT

public:
    // Owned by owner and hidden until its first use adds it to area and runs its load.
    CardWindow(QMdiArea& area, RecordController& controller, MessageBoxes& messages, QWidget* owner);

    QString fieldText(int index) const override;
    void setFieldText(int index, const QString& text) override;
    void setWindowState(WindowState state) override;

    QLineEdit* field(int index) const;
};
