// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "filechooser.h"

#include <QObject>
#include <QStringList>

#include <functional>

class CardSurface;
class MessageBoxes;
class QPrinter;
class QWidget;
class RecordController;
class VerbCollection;

// ファイル → "印刷" and "PDF に書き出す": the card as an A4 sheet, printed or as PDF, or every stored record; as
// PDF also as practice sheets with the forms left blank.
class SheetCommands : public QObject {
    Q_OBJECT

public:
    static inline const QString SuggestedName = QStringLiteral("morvane.pdf");

    // The print dialog over the printer; false when the user cancelled.
    using PrinterSetup = std::function<bool(QPrinter& printer)>;

    SheetCommands(VerbCollection& records, RecordController& controller, CardSurface& card, MessageBoxes& messages,
                  QWidget* window);

    void print();
    void exportPdf();

    // For tests, in place of the file and print dialogs.
    void setFileChooser(FileChooser::Choose choose) { m_files.replace(std::move(choose)); }
    void setPrinterSetup(PrinterSetup setup) { m_setUpPrinter = std::move(setup); }

private:
    // What the card shows now.
    QStringList cardTexts() const;
    // withForms false: a practice sheet, the infinitive, the principal parts and the meaning kept, the forms blank.
    bool writePdf(const QString& path, bool everyRecord, bool withForms);

    VerbCollection& m_records;
    RecordController& m_controller;
    CardSurface& m_card;
    MessageBoxes& m_messages;
    QWidget* const m_window;
    FileChooser m_files;
    PrinterSetup m_setUpPrinter;
};
