// SPDX-License-Identifier: GPL-2.0-or-later
#include "sheetcommands.h"

#include "cardsheet.h"
#include "cardsurface.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "sheetexport.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

SheetCommands::SheetCommands(RecordController& controller, QWidget* window)
    : QObject(window), m_controller(controller), m_setUpPrinter([window](QPrinter& printer) {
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
        texts << m_controller.card().fieldText(k);
    return texts;
}

void SheetCommands::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetExport::pageLayout());
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Quindara"));
    if (!m_setUpPrinter(printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_controller.messages().inform(Messages::cannotPrint());
        return;
    }
    CardSheet(cardTexts()).paint(painter);
    painter.end();
}
