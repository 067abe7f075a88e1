// SPDX-License-Identifier: GPL-2.0-or-later
#include "sheetcommands.h"

#include "cardsheet.h"
#include "cardsurface.h"
#include "messageboxes.h"
#include "messages.h"
#include "sheetexport.h"
#include "verbrecord.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

// Prints the card as shown: print() prepares an A4 printer, has m_setUpPrinter confirm it, then
// reads the card's texts and paints them through CardSheet, with a second page from the lexicon if
// wanted.
SheetCommands::SheetCommands(CardSurface& card, MessageBoxes& messages, const SharedLexicon& lexicon, QWidget* window)
    : QObject(window), m_card(card), m_messages(messages), m_lexicon(lexicon),
      m_setUpPrinter([window](QPrinter& printer) {
          QPrintDialog dialog(&printer, window);
          dialog.setWindowTitle(tr("印刷"));
          return dialog.exec() == QDialog::Accepted;
      })
{
    setObjectName(QStringLiteral("sheetCommands"));
}

QStringList SheetCommands::cardTexts() const
{
    QStringList texts;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << m_card.fieldText(k);
    return texts;
}

void SheetCommands::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetExport::pageLayout());
    // Must follow setPageLayout, whose layout brings its own mode and would undo this; the origin
    // is then the paper's corner, not the printable area's.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Quindara"));
    // Cancelling ends quietly, before anything is painted.
    if (!m_setUpPrinter(printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_messages.inform(Messages::cannotPrint());
        return;
    }
    const QStringList texts = cardTexts();
    const CardSheet sheet(texts);
    sheet.paint(painter);
    if (m_withCompound) {
        printer.newPage();
        // An empty list still gets its page; false shows the forms instead of a practice sheet's
        // blanks.
        sheet.paintCompound(painter, SheetExport::compoundTensesFrom(m_lexicon)(texts), false);
    }
    painter.end();
}
