// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class CardSurface;
class MessageBoxes;
class QPrinter;
class QWidget;
class SharedLexicon;

// ファイル → "印刷": the card as shown, as an A4 sheet on the printer chosen (its PDF is one of ExportCommands'); with
// the option, its compound tenses on a second page.
class SheetCommands : public QObject {
    Q_OBJECT

public:
    // The print dialog over the printer; false when the user cancelled.
    using PrinterSetup = std::function<bool(QPrinter& printer)>;

    SheetCommands(CardSurface& card, MessageBoxes& messages, const SharedLexicon& lexicon, QWidget* window);

    void print();

    // 複合時制も入れる: a second page with the verb's compound tenses.
    void setWithCompoundTenses(bool with) { m_withCompound = with; }
    bool withCompoundTenses() const { return m_withCompound; }

    // For tests, in place of the print dialog.
    void setPrinterSetup(PrinterSetup setup) { m_setUpPrinter = std::move(setup); }

private:
    // What the card shows now.
    QStringList cardTexts() const;

    CardSurface& m_card;
    MessageBoxes& m_messages;
    const SharedLexicon& m_lexicon;
    bool m_withCompound = false;
    PrinterSetup m_setUpPrinter;
};
