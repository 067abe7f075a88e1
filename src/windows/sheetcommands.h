// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "filechooser.h"

#include <QObject>
#include <QStringList>

#include <functional>

class CardSurface;
class MessageBoxes;
class QPainter;
class QPrinter;
class QWidget;
class RecordController;
class SharedLexicon;
class VerbCollection;

// ファイル → "印刷" and "PDF に書き出す": the card as an A4 sheet, printed or as PDF, or every stored record; as
// PDF also as practice sheets with the forms left blank; with the option, each verb's compound tenses on a second page.
class SheetCommands : public QObject {
    Q_OBJECT

public:
    static inline const QString SuggestedName = QStringLiteral("morvane.pdf");

    // The print dialog over the printer; false when the user cancelled.
    using PrinterSetup = std::function<bool(QPrinter& printer)>;

    SheetCommands(VerbCollection& records, RecordController& controller, CardSurface& card, MessageBoxes& messages,
                  const SharedLexicon& lexicon, QWidget* window);

    void print();
    void exportPdf();

    // 複合時制も入れる: a second page for each verb with its compound tenses (blank on a practice sheet).
    void setWithCompoundTenses(bool with) { m_withCompound = with; }
    bool withCompoundTenses() const { return m_withCompound; }

    // For tests, in place of the file and print dialogs.
    void setFileChooser(FileChooser::Choose choose) { m_files.replace(std::move(choose)); }
    void setPrinterSetup(PrinterSetup setup) { m_setUpPrinter = std::move(setup); }

private:
    // What the card shows now.
    QStringList cardTexts() const;
    // withForms false: a practice sheet, the infinitive, the principal parts and the meaning kept, the forms blank.
    bool writePdf(const QString& path, bool everyRecord, bool withForms);

    // One verb's pages: the card's sheet, and its compound tenses when the option asks for them.
    void paintVerb(QPainter& painter, const QStringList& texts, bool withForms, const std::function<void()>& newPage);

    VerbCollection& m_records;
    RecordController& m_controller;
    CardSurface& m_card;
    MessageBoxes& m_messages;
    const SharedLexicon& m_lexicon;
    QWidget* const m_window;
    bool m_withCompound = false;
    FileChooser m_files;
    PrinterSetup m_setUpPrinter;
};
