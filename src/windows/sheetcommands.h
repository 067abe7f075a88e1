// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;
class RecordController;

// ファイル → "印刷": the card as shown, as an A4 sheet on the printer chosen (its PDF is one of ExportCommands').
class SheetCommands : public QObject {
    Q_OBJECT

public:
    // The print dialog over the printer; false when the user cancelled.
    using PrinterSetup = std::function<bool(QPrinter& printer)>;

    SheetCommands(RecordController& controller, QWidget* window);

    void print();

    // For tests, in place of the print dialog.
    void setPrinterSetup(PrinterSetup setup) { m_setUpPrinter = std::move(setup); }

private:
    // What the card shows now.
    QStringList cardTexts() const;

    RecordController& m_controller;
    PrinterSetup m_setUpPrinter;
};
